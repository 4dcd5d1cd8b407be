// The finger and the tutorial. A press (isButtonDown) notes where the finger went down and shows the guide
// arrow. A release runs isMoved first (the jump or the slide, read from the drag by GameControl) and then
// isButtonUp (hides the aids, moves the tutorial on); the scene binds them in that order, and the two
// "let go" steps rely on it. Every frame, while the character is in an active jump zone, Listener_Character
// allows a new jump once the character falls, draws the direction marker and watches for the fast rise of
// the tutorial; UpdateArrowGuide then turns the guide arrow and runs the steps around the tilt.
//
// The tutorial's step machine (TutorialStep), started at Hold by GameAnimation.initializeInGameTutorial:
//   Hold         -> LetGoToJump   a rise faster than 6.5 with the finger down: pause, panel 2
//   LetGoToJump  -> Jumping       the release jumps; resume
//   Jumping      -> Tilt          the character starts to fall: pause, panel 3
//   Tilt        <-> TiltHeld      the guide held within a degree of the full tilt resumes; losing it pauses
//   TiltHeld     -> LetGoToSlide  a rise faster than 6.5 at full tilt: pause, panel 2
//   LetGoToSlide -> Sliding       the release slides at full strength with the base forces; resume
// The first point scored switches the tutorial off (ScoreManager).
#include "game/play/GO_CharacterMovement.h"

#include <algorithm>
#include <string>

#include "engine/device/Log.h"
#include "engine/loop/Time.h"
#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/Format.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/play/GameControl.h"
#include "game/play/Gameplay.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/GameAnimation.h"

namespace game {

void GO_CharacterMovement::Start() {
  engine::Log::Info("Charactermovement script started");
  Game = gameObject().scene().FindObjectOfType<GameAssets>();
  Character = Game->rb2d_Character;
}

void GO_CharacterMovement::Update() {
  if (Game->play->EnableJump) Listener_Character();
  UpdateArrowGuide();
}

engine::Vector3 GO_CharacterMovement::FirstPressWorldPoint(float depth) const {
  return engine::Camera::Main()->ScreenToWorldPoint({firstPress.x, firstPress.y, depth});
}

float GO_CharacterMovement::GuideAngle() { return Game->anime->GetArrowGuideAngle(firstPress, secondPress); }

float GO_CharacterMovement::VerticalVelocity() const { return Character->Velocity().y; }

bool GO_CharacterMovement::IsEvenFrame() const {
  return engine::Time::FrameCount() % Game->settings->UpdateFrameSkipper == 0;
}

bool GO_CharacterMovement::SettledSinceJump() {
  if (!IsEvenFrame()) return false;
  // The jump's force acts in the step after the release, so one still frame is not yet rest.
  stillFramesSinceJump_ = VerticalVelocity() == 0.0f ? std::min(stillFramesSinceJump_ + 1, 2) : 0;
  return stillFramesSinceJump_ >= 2;
}

float GO_CharacterMovement::ReadRelease() {
  secondPress = {Game->control->GetMousePosX(), Game->control->GetMousePosY()};
  const float distance = Game->control->SwipeRightGetDist(firstPress, secondPress);
  engine::Log::Info(FormatFloat(distance));
  return distance;
}

void GO_CharacterMovement::isButtonDown() {
  GameSettings& settings = *Game->settings;
  settings.isGamePlayPressed = true;
  firstPress = {Game->control->GetMousePosX(), Game->control->GetMousePosY()};
  const engine::Vector3 guide = FirstPressWorldPoint(2.0f);
  Game->cont_Guide->SetPosition(guide);
  Game->cont_GuideTutorial->SetPosition(guide);
  Game->cont_Guide->SetEulerAngles({0.0f, 0.0f, 0.0f});
  Game->go_Guide->SetActive(true);
  if (settings.isEnableInGameTutorial) {
    if (settings.gameTutorialStage == TutorialStep::Hold) {
      Game->go_InstStep1->SetActive(false);
      engine::Time::SetTimeScale(settings.gameSpeedStart);
    }
    if (settings.gameTutorialStage == TutorialStep::Tilt) Game->go_GuideTutorial->SetActive(true);
  } else {
    Game->go_GuideTutorial->SetActive(false);
  }
}

void GO_CharacterMovement::isMoved() {
  const GameSettings& settings = *Game->settings;
  if (settings.isEnableInGameTutorial) {
    if (settings.gameTutorialStage == TutorialStep::LetGoToJump) Jump();
    // Step 6 slides whatever the jump flags say.
    if (settings.gameTutorialStage == TutorialStep::LetGoToSlide) Move(ReadRelease());
    return;
  }
  const Gameplay& play = *Game->play;
  if (!play.EnableJump || play.Jumped) return;
  const float distance = ReadRelease();
  if (distance > 0.0f)
    Move(distance);
  else
    Jump();
}

void GO_CharacterMovement::isButtonUp() {
  GameSettings& settings = *Game->settings;
  settings.isGamePlayPressed = false;
  Game->go_Direction->SetActive(false);
  Game->go_Guide->SetActive(false);
  Game->go_GuideTutorial->SetActive(false);
  engine::Log::Info("Current ingame instruction stage: " +
                    std::to_string(static_cast<int>(settings.gameTutorialStage)));
  if (!settings.isEnableInGameTutorial || !settings.isGameTutorialStarted) return;
  if (settings.gameTutorialStage == TutorialStep::Hold) {
    engine::Time::SetTimeScale(0.0f);
    Game->go_InstStep1->SetActive(true);
  }
  if (settings.gameTutorialStage == TutorialStep::LetGoToJump) {
    engine::Time::SetTimeScale(settings.gameSpeedStart);
    Game->go_InstStep2->SetActive(false);
    settings.gameTutorialStage = TutorialStep::Jumping;
  }
  if (settings.gameTutorialStage == TutorialStep::LetGoToSlide) {
    engine::Time::SetTimeScale(settings.gameSpeedStart);
    Game->go_InstStep2->SetActive(false);
    settings.gameTutorialStage = TutorialStep::Sliding;
  }
}

void GO_CharacterMovement::Jump() {
  Gameplay& play = *Game->play;
  if (!play.EnableJump || play.Jumped) return;
  const float jumpForce = Game->settings->jumpForce;
  engine::Log::Info("Jump detected. Adding jump force of [" + FormatFloat(jumpForce) + "]");
  play.Action_Jumped();
  stillFramesSinceJump_ = 0;
  Character->AddForce({Character->Velocity().x, jumpForce});
  Game->audio->Jump();
}

void GO_CharacterMovement::Move(float distance) {
  const GameSettings& settings = *Game->settings;
  engine::Log::Info("Slide detected with [" + FormatFloat(distance) + "] distance multiple by [" +
                    FormatFloat(settings.moveForce) +
                    "] total force applied: " + FormatFloat(settings.moveForce * distance));
  Game->play->Action_Moved();
  // A slide counts as a jump towards the combo; Gameplay counts the straight jumps.
  Game->play->CountSlide();
  // Upgrades do not change the tutorial's slide.
  if (settings.isEnableInGameTutorial)
    Character->AddForce({settings.base_moveForce * distance, settings.base_jumpForce});
  else
    Character->AddForce({settings.moveForce * distance, settings.jumpForce});
  Game->audio->Jump();
  Game->audio->Leap();
}

void GO_CharacterMovement::Listener_Character() {
  GameSettings& settings = *Game->settings;
  // A jump taken while the character still sank can leave it lying still in the band without ever
  // falling again; it may jump once more then too, or no release would ever act again.
  const bool settled = SettledSinceJump();
  if ((VerticalVelocity() < 0.0f || settled) && IsEvenFrame()) Game->play->JumpEnded();
  if (settings.isGamePlayPressed && !Game->go_Direction->ActiveSelf() && IsEvenFrame()) {
    Game->cont_Direction->SetPosition(FirstPressWorldPoint(1.0f));
    Game->go_Direction->SetActive(true);
  }
  if (Game->go_Direction->ActiveSelf()) {
    const float angle = GuideAngle();
    Game->cont_Guide->SetEulerAngles({0.0f, 0.0f, angle});
    Game->cont_Direction->SetEulerAngles({0.0f, 0.0f, angle});
    // The marker's length shows how fast the character rises in the rubber.
    const float vy = VerticalVelocity();
    if (vy >= 1.0f)
      Game->cont_Direction->SetLocalScale({50.0f, 30.0f * vy, 0.0f});
    else if (vy > -1.0f)
      Game->cont_Direction->SetLocalScale({50.0f, 30.0f, 0.0f});
    else
      Game->cont_Direction->SetLocalScale({50.0f, 0.0f, 0.0f});
  }
  if (!settings.isEnableInGameTutorial) return;
  // Finger down and thrown up fast by the rubber: the moment the lesson says "let go".
  const bool risingToLetGo = VerticalVelocity() > GameSettings::kTutorialRiseSpeed && settings.isGamePlayPressed;
  if (risingToLetGo && settings.gameTutorialStage == TutorialStep::Hold) {
    engine::Time::SetTimeScale(0.0f);
    settings.gameTutorialStage = TutorialStep::LetGoToJump;
    Game->go_InstStep1->SetActive(false);
    Game->go_InstStep2->SetActive(true);
  }
  if (risingToLetGo && settings.gameTutorialStage == TutorialStep::TiltHeld) {
    engine::Time::SetTimeScale(0.0f);
    settings.gameTutorialStage = TutorialStep::LetGoToSlide;
    Game->go_InstStep1->SetActive(false);
    Game->go_InstStep3->SetActive(false);
    Game->go_InstStep2->SetActive(true);
  }
}

void GO_CharacterMovement::UpdateArrowGuide() {
  GameSettings& settings = *Game->settings;
  if (settings.isGamePlayPressed && Game->go_Guide->ActiveSelf() && IsEvenFrame()) {
    Game->cont_Guide->SetPosition(FirstPressWorldPoint(2.0f));
    Game->cont_Guide->SetEulerAngles({0.0f, 0.0f, GuideAngle()});
  }
  const TutorialStep step = settings.gameTutorialStage;
  if (!settings.isEnableInGameTutorial || !settings.isGameTutorialStarted || step < TutorialStep::Jumping ||
      step > TutorialStep::Sliding)
    return;
  if (VerticalVelocity() < 0.0f && settings.gameTutorialStage == TutorialStep::Jumping)
    settings.gameTutorialStage = TutorialStep::Tilt;
  if (settings.gameTutorialStage != TutorialStep::Tilt && settings.gameTutorialStage != TutorialStep::TiltHeld) return;
  const float angle = GuideAngle();
  engine::Log::Info("Arrow angle: " + FormatFloat(angle));
  const float full = settings.FullTiltAngle();
  if (full <= angle && angle <= full + 1.0f && settings.isGamePlayPressed) {
    engine::Time::SetTimeScale(settings.gameSpeedStart);
    Game->go_InstStep3->SetActive(false);
    settings.gameTutorialStage = TutorialStep::TiltHeld;
  } else {
    engine::Time::SetTimeScale(0.0f);
    Game->go_InstStep3->SetActive(true);
    Game->go_InstStep2->SetActive(false);
    settings.gameTutorialStage = TutorialStep::Tilt;
  }
}

void GO_CharacterMovement::OnTriggerEnter2D(engine::Collider2D& other) {
  const engine::GameObject& zone = other.gameObject();
  Gameplay& play = *Game->play;
  if (zone.Tag() == Game->tag_BuoyancyZone) {
    const auto* effector = zone.GetComponent<engine::BuoyancyEffector2D>();
    if (effector && effector->Enabled() && !play.moved) {
      engine::Log::Info("Character enters jump zone");
      play.EnteredJumpZone();
    }
  }
  if (zone.Tag() == Game->tag_GameOverField && play.EnableGameOver) {
    play.GameOver();
    if (zone.Name() == Game->nme_foreGroundSeaBack) Game->anime->SplashWater();
  }
}

void GO_CharacterMovement::OnTriggerExit2D(engine::Collider2D& other) {
  if (other.gameObject().Tag() != Game->tag_BuoyancyZone) return;
  engine::Log::Info("Character exits jump zone");
  Game->play->LeftJumpZone();
  Game->go_Direction->SetActive(false);
}

void GO_CharacterMovement::OnCollisionEnter2D(engine::Collider2D& other) {
  const engine::GameObject& hit = other.gameObject();
  if (hit.Tag() == Game->tag_SlingShot_PolyCollider) Game->play->TouchedFrame();
  if (hit.Tag() == Game->tag_GameOverField && Game->play->EnableGameOver) {
    Game->audio->PlatformCollission();
    Game->play->GameOver();
  }
}

}  // namespace game
