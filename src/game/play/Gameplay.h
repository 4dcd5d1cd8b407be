#pragma once

#include <vector>

#include "engine/loop/Coroutine.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

namespace game {

class GameAssets;

// Runs a game from its start countdown, stage after stage, to the game over and the offer to continue.
// Owns the flags that say what the character may do at each moment.
class Gameplay : public engine::Component {
 public:
  GameAssets* Game = nullptr;
  bool firstJumped = false;
  bool isGameOver = false;
  bool EnableJump = false;
  bool Jumped = false;
  bool moved = false;
  bool EnableGameOver = false;
  bool isPerfectLanding = true;
  int jumpCount = 0;
  std::vector<float> slingshotXPositions;
  float currentSlingshotXposition = 0.0f;
  bool isGameContinue = false;
  bool disableReposition = false;

  void StartScript();
  void Reload(bool isContinue);
  // The character entered the arrival trigger of Stage (a stage node).
  void StartStage(engine::Transform* Stage);
  void Action_Jumped();
  void Action_Moved();
  // What the character reports; Gameplay changes its own flags for it.
  void EnteredJumpZone();
  void LeftJumpZone();
  // The jump is over (the character falls, or lies still in the band): it may jump again.
  void JumpEnded();
  // The character touched a slingshot's frame: the landing is not perfect.
  void TouchedFrame();
  // A slide counts towards the combo as a jump does.
  void CountSlide();
  void ParalyzeCurrentSlingshot();
  void GameOver();
  // The continue asked for will not come (no video, or one that ended unwatched): the offer runs out
  // into the game-over page, at once if its countdown has already ended.
  void WithdrawContinue();

 private:
  void NextStage(engine::Transform* Stage);
  void PostNextStage();
  void IncreaseGameSpeed();
  void ResetGameSpeed();
  void ResetCharacterActions();
  // The game-over ad, the page, and the coins earned.
  void ShowGameOverPage();
  engine::Coroutine StartCountdown(int countDown);
  engine::Coroutine ContinuePage();
  engine::Coroutine AskContinueGame();

  // The continue countdown ended while a continue was under way: the game waits on its video.
  bool continueAwaited_ = false;
};

}  // namespace game
