// One landing, in order. The character enters the arrival trigger of a stage; the stage's GO_StageDetector
// calls StartStage with it. The first arrival of a game (in the stage it starts in) only makes that stage
// current. An arrival in any other stage runs NextStage, then PostNextStage:
//   1. the stage becomes currentStage, and every stage's x is noted for the skip count before anything moves;
//   2. colliders switch so that only the current stage holds the character: its frame and platform off, its
//      side limiters and jump zone on, the other stages the other way round;
//   3. stages left too far behind are laid out again ahead (StageGenerator), and the new rubber goes live;
//   4. the world shifts so that the new stage stands at x = 0 (not after a continue, which places the
//      character above a resting stage instead);
//   5. ScoreManager scores the landing (and may save records), the per-landing flags are cleared, and the
//      game speeds up.
// Assumes one character and stages that are direct children of the stage parent; arrivals come on the
// main thread after the physics step that made them.
#include "game/play/Gameplay.h"

#include <string>
#include <vector>

#include "engine/device/Collector.h"
#include "engine/device/Log.h"
#include "engine/loop/Time.h"
#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/core/PageNames.h"
#include "game/menus/ConsolePages.h"
#include "game/persistence/GameData.h"
#include "game/presentation/GameAnimation.h"
#include "game/presentation/ResolutionScaler.h"
#include "game/scoring/ScoreManager.h"
#include "game/world/StageGenerator.h"

namespace game {

namespace {

template <class T>
void EnableOn(engine::Transform* node, bool enabled) {
  if (!node) return;
  if (T* c = node->gameObject().GetComponent<T>()) c->SetEnabled(enabled);
}

void ShowObject(engine::Transform* t, bool visible) {
  if (t) t->gameObject().SetActive(visible);
}

}  // namespace

void Gameplay::StartScript() {
  engine::Log::Info("Script: Gameplay loaded.");
  Game = gameObject().scene().FindObjectOfType<GameAssets>();
  Game->resolution->AdjustScreenResolution();
  ResetGameSpeed();
  Game->lbl_CountDown->gameObject().SetActive(false);
}

void Gameplay::Reload(bool isContinue) {
  engine::Log::Info("Reloading game");
  EnableJump = Jumped = moved = EnableGameOver = firstJumped = isGameOver = false;
  continueAwaited_ = false;
  isPerfectLanding = true;
  jumpCount = 0;
  GameSettings& settings = *Game->settings;
  if (isContinue) {
    Game->trans_Character->SetLocalPosition(Game->stage->GetNextInactiveStagePosition());
    disableReposition = true;
  } else {
    Game->ads->GameContinueCtr = 0;
    slingshotXPositions.clear();
    Game->trans_Character->SetLocalPosition(settings.firstCharPos);
  }
  Game->anime->HideAllTutorials();
  if (settings.isEnableInGameTutorial) engine::Time::SetTimeScale(settings.gameSpeedStart);
  Game->anime->RemoveCharacterAllVelocity();
  Game->resolution->toggleDamping(false);
  StartCoroutine(StartCountdown(3));
  Game->anime->FreezeCharacterMoveMovement(true);
  Game->page->ShowPage(PageNames::GamePlay);
  ShowObject(Game->tran_Pause, false);
  ShowObject(Game->tran_Score, false);
  Game->lbl_CountDown->gameObject().SetActive(true);
  engine::Collector::CollectIncremental(settings.incrementalTimeSliceNanoseconds);
}

engine::Coroutine Gameplay::StartCountdown(int countDown) {
  engine::Log::Info("Starting countdown");
  int value = countDown;
  while (value > 0) {
    engine::Log::Info(std::to_string(value));
    Game->anime->UpdateCountDown(std::to_string(value));
    co_await engine::Wait{1.0f};
    value -= 1;
    if (value == 0) {
      Game->anime->FreezeCharacterMoveMovement(false);
      Game->lbl_CountDown->gameObject().SetActive(false);
      Game->rb2d_Character->SetKinematic(false);
      ShowObject(Game->tran_Pause, true);
      ShowObject(Game->tran_Score, true);
      Game->resolution->toggleDamping(true);
      Game->anime->EnableLerp = false;
      Game->page->StartTutorial();
    }
  }
}

void Gameplay::StartStage(engine::Transform* Stage) {
  if (!firstJumped) {
    NextStage(Stage);
    firstJumped = true;
  }
  if (Game->currentStage->gameObject().Name() != Stage->gameObject().Name()) {
    NextStage(Stage);
    PostNextStage();
  }
}

void Gameplay::NextStage(engine::Transform* Stage) {
  Game->currentStage = Stage;
  Game->anime->EnableLerp = true;
  slingshotXPositions = {};
  engine::Log::Info("Setting stage [" + Stage->gameObject().Name() + "] to enabled [False]");
  const std::string& name = Stage->gameObject().Name();
  const std::vector<engine::Transform*> stages = Stage->Parent()->Children();
  for (engine::Transform* S : stages) {
    const bool current = S->gameObject().Name() == name;
    const float x = S->Position().x;
    slingshotXPositions.push_back(x);
    if (current) currentSlingshotXposition = x;
    const StageParts& parts = Game->stage->PartsOf(S);
    EnableOn<engine::PolygonCollider2D>(parts.frame, !current);
    if (parts.effector) parts.effector->SetEnabled(current);
    if (parts.platform)
      for (engine::Transform* part : parts.platform->Children()) EnableOn<engine::BoxCollider2D>(part, !current);
    EnableOn<engine::BoxCollider2D>(parts.leftLimiter, current);
    EnableOn<engine::BoxCollider2D>(parts.rightLimiter, current);
    Game->stage->RegenerateStage(S);
    if (current) Game->anime->EnableRopeScript(S, true);
  }
  if (disableReposition)
    disableReposition = false;
  else
    Game->stage->RealignWorld(Stage);
}

void Gameplay::PostNextStage() {
  Game->score->UpdateScore();
  ResetCharacterActions();
  IncreaseGameSpeed();
  Game->resolution->toggleDamping(true);
  engine::Collector::CollectIncremental(Game->settings->incrementalTimeSliceNanoseconds);
}

void Gameplay::IncreaseGameSpeed() {
  // The cap is tested before the step, so the speed settles just above the cap.
  const float speed = engine::Time::TimeScale();
  if (speed < Game->settings->gameSpeedMax) engine::Time::SetTimeScale(speed + Game->settings->gameSpeedIncrease);
}

void Gameplay::ResetGameSpeed() { engine::Time::SetTimeScale(Game->settings->gameSpeedStart); }

void Gameplay::ResetCharacterActions() {
  isPerfectLanding = true;
  EnableJump = Jumped = moved = EnableGameOver = false;
  jumpCount = 0;
}

void Gameplay::Action_Jumped() {
  Jumped = true;
  // The rubber reads the count before this jump is added.
  Game->anime->DestroyRubber();
  // Jumps are counted here; a slide by CountSlide, which GO_CharacterMovement::Move calls after the push.
  jumpCount += 1;
}

void Gameplay::Action_Moved() {
  moved = true;
  EnableJump = false;
  ParalyzeCurrentSlingshot();
  Game->anime->EnableLerp = false;
  Game->anime->RemoveCharacterXVelocity();
  engine::Rigidbody2D& body = *Game->rb2d_Character;
  body.SetConstraints(body.Constraints() & ~engine::RigidbodyConstraints2D::FreezePositionX);
  Game->resolution->toggleDamping(false);
}

void Gameplay::EnteredJumpZone() {
  EnableJump = true;
  Jumped = false;
}

void Gameplay::LeftJumpZone() {
  EnableJump = false;
  Jumped = false;
}

void Gameplay::JumpEnded() { Jumped = false; }

void Gameplay::TouchedFrame() { isPerfectLanding = false; }

void Gameplay::CountSlide() { jumpCount += 1; }

void Gameplay::ParalyzeCurrentSlingshot() {
  const StageParts& parts = Game->stage->PartsOf(Game->currentStage);
  EnableOn<engine::BoxCollider2D>(parts.leftLimiter, false);
  EnableOn<engine::BoxCollider2D>(parts.rightLimiter, false);
  if (parts.effector) parts.effector->SetEnabled(false);
  EnableGameOver = true;
  EnableJump = false;
  if (!parts.segments) return;
  for (engine::Transform* segment : parts.segments->Children()) {
    EnableOn<engine::CircleCollider2D>(segment, false);
    EnableOn<engine::BoxCollider2D>(segment, false);
  }
}

void Gameplay::GameOver() {
  const int upgraded = Game->data->GetInt(SavedFields::AdisCharUpg);
  engine::Log::Info("Is Character upgrade" + std::to_string(upgraded));
  Game->go_AdsCharUpgrade->SetActive(upgraded != 1);
  if (isGameOver) return;
  engine::Log::Info("Game over!");
  isGameOver = true;
  StartCoroutine(ContinuePage());
}

void Gameplay::ShowGameOverPage() {
  Game->ads->ShowGameOverAd();
  Game->page->ShowPage(PageNames::GameOver);
  Game->score->ComputeEarned();
  Game->score->ShowPointsEarned();
}

void Gameplay::WithdrawContinue() {
  isGameContinue = false;
  if (!continueAwaited_) return;
  continueAwaited_ = false;
  ShowGameOverPage();
  Game->resolution->toggleDamping(true);
}

engine::Coroutine Gameplay::ContinuePage() {
  co_await engine::Wait{1.5f};
  if (!isGameOver) co_return;
  Game->page->ShowPage(PageNames::Continue);
  if (Game->score->score < 1 || Game->ads->GameContinueCtr != 0)
    ShowGameOverPage();
  else
    StartCoroutine(AskContinueGame());
  Game->resolution->toggleDamping(true);
}

engine::Coroutine Gameplay::AskContinueGame() {
  engine::Log::Info("Starting countdown");
  int value = 3;
  while (value > 0) {
    engine::Log::Info(std::to_string(value));
    Game->lbl_ContinueCountdown->SetText(std::to_string(value));
    co_await engine::Wait{1.0f};
    value -= 1;
    if (value == 0) {
      // A continue under way keeps the game going; otherwise the offer ran out.
      if (isGameContinue) {
        isGameContinue = false;
        continueAwaited_ = true;
      } else {
        ShowGameOverPage();
        Game->resolution->toggleDamping(true);
      }
    }
  }
}

}  // namespace game
