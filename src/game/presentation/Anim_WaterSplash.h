#pragma once

#include "engine/scene/Component.h"

namespace game {

// Logs its object's local x when asked; the visible splash is done by GameAnimation.
class Anim_WaterSplash : public engine::Component {
 public:
  void SplashWater();
};

}  // namespace game
