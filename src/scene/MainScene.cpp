#include "scene/MainScene.h"

#include <string>

#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/core/PageNames.h"
#include "game/menus/ButtonBindings.h"
#include "game/menus/ConsoleButtons.h"
#include "game/menus/ConsolePages.h"
#include "game/persistence/GameData.h"
#include "game/persistence/ScriptEncryption.h"
#include "game/play/GO_CharacterMovement.h"
#include "game/play/GameControl.h"
#include "game/play/Gameplay.h"
#include "game/play/ReleaseCue.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/GameAnimation.h"
#include "game/presentation/ResolutionScaler.h"
#include "game/scoring/ScoreManager.h"
#include "game/startup/ScriptManager.h"
#include "game/world/StageGenerator.h"
#include "scene/AudioLibraryBuilder.h"
#include "scene/CameraFocus.h"
#include "scene/PagesBuilder.h"
#include "scene/SceneKit.h"
#include "scene/WorldBuilder.h"

namespace scene {

namespace {

constexpr float kScreenAspect = 1080.0f / 1920.0f;

void BuildManagers(engine::Scene& s) {
  engine::GameObject& managers = s.CreateObject("GameManager");
  managers.AddComponent<game::GameSettings>();
  managers.AddComponent<game::ScriptEncryption>();
  managers.AddComponent<game::GameAssets>();
  managers.AddComponent<game::GameData>();
  managers.AddComponent<game::ScoreManager>();
  managers.AddComponent<game::Gameplay>();
  managers.AddComponent<game::StageGenerator>();
  managers.AddComponent<game::GameControl>();
  managers.AddComponent<game::ConsoleButtons>();
  managers.AddComponent<game::GameAnimation>();
  managers.AddComponent<game::ConsolePages>();
  managers.AddComponent<game::AudioManager>();
  // The follow camera's full damping: the point it follows moves smoothly itself, so the camera need only
  // catch up in about a tenth of a second, quick enough to keep a fast throw in view.
  managers.AddComponent<game::ResolutionScaler>().damping = scene::kFollowDamping;
  // The ad manager's object outlives a reload of the scene, so it stands on its own.
  s.CreateObject("AdsManager").AddComponent<game::AdsManager>();
}

// The path of a child of the game-play page.
std::string PlayPageChild(const char* name) {
  return game::PageNames::PagePath(game::PageNames::GamePlay) + "/" + name;
}

// The play area's press and release drive the character: a release is first judged for the player's
// sake (the release cue sees the flags as they were), then performs the jump or slide, then hides the
// aiming aids and advances the tutorial. The keys' finger swings up to the game's full tilt, where a
// slide has its full strength.
void BindPlayArea(engine::Scene& s) {
  engine::GameObject* area = s.FindPath(PlayPageChild(game::PageNames::kPlayArea));
  engine::GameObject* character = s.FindWithTag(Names().tag_MainCharacter);
  auto* settings = s.FindObjectOfType<game::GameSettings>();
  if (!area || !character || !settings) return;
  auto* pointer = area->GetComponent<engine::PointerArea>();
  auto* movement = character->GetComponent<game::GO_CharacterMovement>();
  engine::GameObject* coaching = s.FindPath(PlayPageChild(game::PageNames::kCoaching));
  auto* cue = coaching ? coaching->GetComponent<game::ReleaseCue>() : nullptr;
  if (!pointer || !movement) return;
  pointer->keyFullTilt = -settings->FullTiltAngle();
  pointer->onPointerDown.push_back([movement] { movement->isButtonDown(); });
  pointer->onPointerUp.push_back([movement, cue] {
    if (cue) cue->OnRelease();
    movement->isMoved();
    movement->isButtonUp();
  });
}

}  // namespace

void BuildMainScene(engine::Scene& s) {
  // The game is made for a portrait screen of 9:16 (the pages' 1080 x 1920). A wider window keeps that
  // screen at its full height in the middle and shows more of the same world beside it; a narrower one
  // is the screen itself.
  if (engine::Engine* engine = engine::Engine::CurrentOrNull()) engine->SetWidestScreenAspect(kScreenAspect);
  // The start-up sequence comes first, so that its creation step runs before anything else's.
  s.CreateObject("ScriptManager").AddComponent<game::ScriptManager>();
  BuildManagers(s);
  BuildWorld(s);
  BuildPages(s);
  BuildAudioLibrary(s);
  game::BindButtons(s);
  BindPlayArea(s);
}

}  // namespace scene
