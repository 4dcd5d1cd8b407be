// The play screen's presentation: start-up, reload, the frame step, the countdown text, the tutorial
// panels, the water splash and the aim arrow's angle. Each other job of the component has its own file.
#include "game/presentation/GameAnimation.h"

#include "engine/device/Log.h"
#include "engine/loop/Time.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/core/Format.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/play/GameControl.h"
#include "game/presentation/AudioManager.h"

namespace game {

void GameAnimation::StartScript() {
  engine::Log::Info("Script: GameAnimation loaded.");
  Game = gameObject().scene().FindObjectOfType<GameAssets>();
  PositionClouds();
  UpdateCharPassiveTimer();
  HideAllTutorials();
}

void GameAnimation::Reload() {
  timeDelta_1 = 0.0f;
  timeDelta_2 = 0.0f;
  timeDelta_3 = 0.0f;
  EnableLerp = false;
  CommentSoundPlayed = false;
  EnableTextLerp = true;
  CommToLerp.clear();
  DescToLerp.clear();
  engine::Transform& splash = Game->particlesWaterEffect->transform();
  const engine::Vector3 p = splash.Position();
  // Parks the splash at x = -20; SplashWater brings it back to the character's x before playing
  // it.
  splash.SetPosition({-20.0f, p.y, p.z});
}

void GameAnimation::LateUpdate() {
  if (!Game) return;  // not started by the start-up sequence
  // The pull and the clouds run on one frame in UpdateFrameSkipper, the comments on every frame.
  // The setting must not be 0, since it is the divisor here.
  if (engine::Time::FrameCount() % Game->settings->UpdateFrameSkipper == 0) {
    RealignCharacter();
    CloudAnimation();
  }
  TextCommentLerp();
}

void GameAnimation::UpdateCountDown(const std::string& msg) { Game->lbl_CountDown->SetText(msg); }

// The animation manager sets the tutorial up because it owns the panels and puts the character in place;
// the step machine itself runs in GO_CharacterMovement.
void GameAnimation::initializeInGameTutorial() {
  engine::Log::Info("Initializing In-game tutorial");
  RemoveCharacterAllVelocity();
  RemoveCharacterPartsVelocity();
  // Has to come before isGameTutorialStarted is set below, because it clears that flag and puts
  // the step back to Hold.
  HideAllTutorials();
  GameSettings& settings = *Game->settings;
  Game->trans_Character->SetLocalPosition(settings.firstCharPos);
  settings.isGameTutorialStarted = true;
  // If play was already pressed, time keeps its scale and panel 1 stays hidden.
  if (!settings.isGamePlayPressed) {
    engine::Time::SetTimeScale(0.0f);
    Game->go_InstStep1->SetActive(true);
  }
}

void GameAnimation::HideAllTutorials() {
  Game->settings->isGameTutorialStarted = false;
  Game->settings->gameTutorialStage = TutorialStep::Hold;
  Game->go_InstStep1->SetActive(false);
  Game->go_InstStep2->SetActive(false);
  Game->go_InstStep3->SetActive(false);
}

void GameAnimation::SplashWater() {
  engine::Transform& splash = Game->particlesWaterEffect->transform();
  const float characterX = Game->trans_Character->Position().x;
  engine::Log::Info("Character position: " + FormatFloat(characterX));
  engine::Log::Info("Particles position: " + FormatFloat(splash.Position().x));
  const engine::Vector3 p = splash.Position();
  // Only x follows the character; the splash keeps its own height and depth.
  splash.SetPosition({characterX, p.y, p.z});
  Game->audio->WaterSplash();
  Game->particlesWaterEffect->Play();
}

float GameAnimation::GetArrowGuideAngle(engine::Vector2 firstPos, engine::Vector2 secondPos) {
  return Game->control->GuideAngleOf(Game->control->GetTouchAngle(firstPos, secondPos));
}

}  // namespace game
