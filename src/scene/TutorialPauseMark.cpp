/*
 * Each LateUpdate asks Waiting whether the lesson has stopped the game, then shows, places and
 * swells the mark or hides it.
 */
#include "scene/TutorialPauseMark.h"

#include <cmath>
#include <numbers>

#include "engine/loop/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"

namespace scene {

void TutorialPauseMark::Start() { game_ = gameObject().scene().FindObjectOfType<game::GameAssets>(); }

bool TutorialPauseMark::Waiting() const {
  if (!game_ || !game_->settings || !game_->trans_Character) return false;
  const game::GameSettings& settings = *game_->settings;
  // Only a full stop counts; slowed time does not.
  if (!settings.isEnableInGameTutorial || !settings.isGameTutorialStarted || engine::Time::TimeScale() != 0.0f)
    return false;
  for (const engine::GameObject* panel : {game_->go_InstStep1, game_->go_InstStep2, game_->go_InstStep3})
    if (panel && panel->ActiveInHierarchy()) return true;
  return false;
}

void TutorialPauseMark::LateUpdate() {
  auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>();
  const bool waiting = Waiting();
  // Hides the drawing alone, leaving the object active to check again next frame.
  if (renderer) renderer->SetEnabled(waiting);
  if (!waiting) {
    // Each wait thus starts its beat from the plain size.
    clock_ = 0.0f;
    return;
  }
  // Scaled time stands still during the wait, so the beat would freeze on it.
  clock_ += engine::Time::UnscaledDeltaTime();
  // With the defaults the scale swings between 0.9 and 1.1 every 0.83 s.
  const float swell = 1.0f + beat * std::sin(2.0f * std::numbers::pi_v<float> * beatsPerSecond * clock_);
  // Waiting has already ruled out a null game_ or character.
  transform().SetPosition(game_->trans_Character->Position() + offset);
  transform().SetLocalScale({swell, swell, 1.0f});
}

}  // namespace scene
