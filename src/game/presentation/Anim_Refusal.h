#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// A short "no" from a button that cannot do what was asked (an upgrade the coins do not reach): a
// pressed button that is not interactable shakes from side to side and shows its price in red.
class Anim_Refusal : public engine::Component {
 public:
  static constexpr double kSeconds = 0.45;  // unscaled: the page may stand still
  static constexpr float kShake = 16.0f;    // reference pixels at the start, fading out
  static constexpr engine::Color kRefused = engine::Color::Hex(0xE53935);

  // The price shown in red while refusing (set by the scene).
  engine::Text* price = nullptr;

  void OnCreate() override;
  void LateUpdate() override;
  void OnDisable() override;
  bool Refusing() const { return since_ >= 0.0; }

 private:
  void Refuse();
  void End();

  engine::RectTransform* rect_ = nullptr;
  engine::Vector2 restMin_{}, restMax_{};
  engine::Color priceColor_{};
  double since_ = -1.0;  // negative while at rest
};

}  // namespace game
