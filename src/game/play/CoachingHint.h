#pragma once

#include "engine/scene/Component.h"
#include "game/persistence/LessonProgress.h"

namespace game {

class GameAssets;
class PlaySign;

// After the lesson, the move it taught, said again beside the character whenever it comes to rest in its
// slingshot, until the player has landed three times on their own; from then on never again, in this
// launch or any later one. A player whose best score already holds three landings of their own beyond the
// lesson's has learnt it too.
class CoachingHint : public engine::Component {
 public:
  static constexpr const char* kHint = "Tap once, then slide on the way up";
  static constexpr float kRestSpeed = 0.8f;    // units/s: slower than this the character is at rest
  static constexpr float kRestSeconds = 0.5f;  // of game time at rest before the hint shows
  static constexpr int kLearntBest = 4;        // the lesson's point and three more

  PlaySign* sign = nullptr;

  bool Learnt() const;
  const LessonProgress& Progress() const { return progress_; }

  void Start() override;
  void LateUpdate() override;

 private:
  void CountLandings();
  bool AtRest() const;

  GameAssets* Game = nullptr;
  LessonProgress progress_;
  int lastScore_ = 0;
  bool lessonBefore_ = false;  // the lesson ran in the frame before
  bool bestBefore_ = false;    // the save's best at launch already shows the move learnt
  float restFor_ = 0.0f;
};

}  // namespace game
