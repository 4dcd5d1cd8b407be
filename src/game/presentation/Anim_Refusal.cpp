/*
 * Shakes a button and reddens its price when a press is refused. The listener set in OnCreate
 * calls Refuse, which stamps since_; LateUpdate then shifts the offsets until End restores them.
 */
#include "game/presentation/Anim_Refusal.h"

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
constexpr double kPi = 3.14159265358979;
constexpr double kSwings = 3.0;  // side-to-side swings in one refusal
}  // namespace

void Anim_Refusal::OnCreate() {
  rect_ = gameObject().GetComponent<engine::RectTransform>();
  if (auto* button = gameObject().GetComponent<engine::Button>()) button->AddRefusalListener([this] { Refuse(); });
}

void Anim_Refusal::Refuse() {
  if (!rect_) return;
  // A press during a shake only restarts the clock; saving again would take the shifted offsets
  // and the red as the resting look.
  if (!Refusing()) {
    // From where the button rests now, so a new layout of the page is kept.
    restMin_ = rect_->offsetMin;
    restMax_ = rect_->offsetMax;
    if (price) priceColor_ = price->color;
  }
  since_ = engine::Time::UnscaledTime();
  if (price) price->color = kRefused;
}

void Anim_Refusal::LateUpdate() {
  if (!Refusing()) return;
  const double t = (engine::Time::UnscaledTime() - since_) / kSeconds;
  if (t >= 1.0) {
    End();
    return;
  }
  // Both offsets get the same dx, so the width holds. At t = 1/12 the sine is 1 and dx about 14.7.
  const float dx = kShake * static_cast<float>((1.0 - t) * std::sin(2.0 * kPi * kSwings * t));
  rect_->SetOffsets({restMin_.x + dx, restMin_.y}, {restMax_.x + dx, restMax_.y});
}

void Anim_Refusal::OnDisable() {
  if (Refusing()) End();
}

void Anim_Refusal::End() {
  since_ = -1.0;
  rect_->SetOffsets(restMin_, restMax_);
  if (price) price->color = priceColor_;
}

}  // namespace game
