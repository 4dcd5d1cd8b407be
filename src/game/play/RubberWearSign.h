#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace game {

class GameAssets;
class PlaySign;

// The wear of the rubber in play, under it once it has thrown: a dot for each jump it has left and a
// ring for each used, and a sign when one jump is left and when the next would snap it.
class RubberWearSign : public engine::Component {
 public:
  static constexpr const char* kLastJump = "Last jump left!";
  static constexpr const char* kWornOut = "Worn out: slide now!";

  PlaySign* sign = nullptr;

  // Jumps still to be made before the one that breaks the rubber, after `made` (the rubber breaks at a
  // jump made once `made` has reached `maxJumps`).
  static int JumpsLeft(int made, float maxJumps);
  // What the sign reads after `made` jumps, "" while the rubber is unused.
  static std::string Reading(int made, float maxJumps);

  void Start() override;
  void LateUpdate() override;

 private:
  GameAssets* Game = nullptr;
};

}  // namespace game
