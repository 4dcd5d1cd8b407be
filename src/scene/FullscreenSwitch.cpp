/*
 * Wires a button press to the window's full-screen toggle and, separately, polls the window every
 * frame to word the caption.
 */
#include "scene/FullscreenSwitch.h"

#include "engine/loop/Engine.h"
#include "engine/render/WindowControls.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameAssets.h"
#include "game/presentation/AudioManager.h"

namespace scene {

namespace {

engine::WindowControls* Controls() {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  return engine ? engine->GetSubsystem<engine::WindowControls>() : nullptr;
}

}  // namespace

void FullscreenSwitch::Start() {
  auto* button = gameObject().GetComponent<engine::Button>();
  // Without a button no press is wired, yet Update still keeps the caption current.
  if (!button) return;
  game::GameAssets* game = gameObject().scene().FindObjectOfType<game::GameAssets>();
  button->AddListener([game] {
    if (game && game->audio) game->audio->ButtonClick();
    // Looked up at each press, unlike `game`, which is found once; without controls the press only
    // clicks.
    if (engine::WindowControls* controls = Controls()) controls->ToggleFullscreen();
  });
}

void FullscreenSwitch::Update() {
  const engine::WindowControls* controls = Controls();
  // With no engine or window controls, the caption reads as off.
  if (caption_) caption_->SetText(controls && controls->Fullscreen() ? kOn : kOff);
}

}  // namespace scene
