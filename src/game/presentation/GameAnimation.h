#pragma once

#include <string>
#include <vector>

#include "engine/loop/Coroutine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class GameAssets;

// Presentation of the play screen: clouds, landing comments, countdown text, tutorial steps, the
// character's slide onto a stage, the water splash, the rubbers' look and the passive-boost countdown.
// Its code is split by job: GameAnimation.cpp (start-up, frame step, countdown, tutorial, splash, aim),
// GameAnimationClouds, -Comments, -Character, -Rubber and -Boost.cpp.
class GameAnimation : public engine::Component {
 public:
  GameAssets* Game = nullptr;
  bool EnableLerp = false;
  bool CommentSoundPlayed = false;

  void StartScript();
  void Reload();
  void LateUpdate() override;

  void PositionClouds();
  void CloudAnimation();
  void RealignCharacter();

  void TextAppear(engine::Text* comment, engine::Text* description);
  void TextCommentLerp();
  void UpdateCountDown(const std::string& msg);

  void initializeInGameTutorial();
  void HideAllTutorials();

  void SplashWater();
  float GetArrowGuideAngle(engine::Vector2 firstPos, engine::Vector2 secondPos);

  void RemoveCharacterXVelocity();
  void RemoveCharacterAllVelocity();
  void RemoveCharacterPartsVelocity();
  void FreezeCharacterMoveMovement(bool enabled);

  // Rubbers.
  void EnableRopeScript(engine::Transform* stage, bool isEnabled);
  void FixRubber(engine::Transform* Stage);
  void DestroyRubber();

  // Passive boost.
  void UpdateCharPassiveTimer();

  // Comment pairs waiting to flash (the head pair is the one on screen).
  const std::vector<engine::Text*>& QueuedComments() const { return CommToLerp; }
  const std::vector<engine::Text*>& QueuedDescriptions() const { return DescToLerp; }

 private:
  engine::Coroutine HoldComment(engine::Text* comment, engine::Text* description);
  engine::Coroutine PassiveCountdown();
  void SetRubberLook(engine::Transform* stage, int level);

  float timeDelta_1 = 0.0f;
  float timeDelta_2 = 0.0f;
  float timeDelta_3 = 0.0f;
  float cloudMoveSpeed = 0.3f;
  float CloudPosInterval = 30.0f;
  bool EnableTextLerp = true;
  std::vector<engine::Text*> CommToLerp;
  std::vector<engine::Text*> DescToLerp;
  float TextFlashSpeed = 5.0f;
  float TextFlashDuration = 1.0f;
};

}  // namespace game
