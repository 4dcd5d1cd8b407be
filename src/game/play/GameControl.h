#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace game {

class GameAssets;

// Turns the raw pointer into the aim angle of a drag and the strength of a slide.
class GameControl : public engine::Component {
 public:
  GameAssets* Game = nullptr;

  void StartScript();
  float GetMousePosX();
  float GetMousePosY();
  // Degrees from the current pointer back to firstPos; secondPos is not used.
  float GetTouchAngle(engine::Vector2 firstPos, engine::Vector2 secondPos);
  // The guide arrow's angle for a touch angle: the tilt from straight up, limited to the arrow's range.
  float GuideAngleOf(float touchAngle) const;
  // 0, or from 0.1 to 1.
  float SwipeRightGetDist(engine::Vector2 firstPos, engine::Vector2 secondPos);
  bool Clicked();
  bool Released();
  // Throws std::invalid_argument when code is not a key-code name.
  bool Pressed(const std::string& code);
};

}  // namespace game
