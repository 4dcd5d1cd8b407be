#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {
class Text;
}

namespace game {

// Blinks the text label on its object by fading its opacity up and down, at every physics step.
class Anim_TapToPlay : public engine::Component {
 public:
  float minAlpha = 0.1f;
  float maxAlpha = 0.9f;
  float timerAlpha = 100.0f;  // hundredths of opacity per second

  void Start() override;
  void FixedUpdate() override;

 private:
  float minAlphaZ = 0.0f;
  float maxAlphaZ = 0.0f;
  float timerAlphaZ = 0.0f;
  float alphazxc = 0.0f;
  bool timertr = false;
  engine::Color rezcolor;
  engine::Text* label = nullptr;
};

}  // namespace game
