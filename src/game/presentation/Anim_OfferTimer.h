#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// A bar that runs out with the offer to continue: the countdown's seconds, as the gameplay controller
// writes them, with the time since the last one written, so it drains smoothly between them and stops
// where the countdown stops (game time).
class Anim_OfferTimer : public engine::Component {
 public:
  static constexpr float kSeconds = 3.0f;  // the countdown's length

  engine::Text* countdown = nullptr;
  engine::RectTransform* fill = nullptr;  // anchored at the bar's left end

  // The offer's time left, in seconds.
  float Left() const;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  std::string shown_;
  float sinceShown_ = 0.0f;
  float width_ = -1.0f;  // the full bar, taken from its first layout
};

}  // namespace game
