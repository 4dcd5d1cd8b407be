/*
 * Times how long the countdown label has kept its present text and takes that from the number it
 * reads, which sets the bar's width.
 */
#include "game/presentation/Anim_OfferTimer.h"

#include <algorithm>
#include <charconv>

#include "engine/loop/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

float Anim_OfferTimer::Left() const {
  int seconds = 0;
  const char* end = shown_.data() + shown_.size();
  if (std::from_chars(shown_.data(), end, seconds).ec != std::errc()) return 0.0f;
  // A "2" shown for 0.25 s gives 1.75; the cap stops the bar at 1 until the text changes.
  return std::clamp(static_cast<float>(seconds) - std::min(sinceShown_, 1.0f), 0.0f, kSeconds);
}

void Anim_OfferTimer::OnEnable() {
  shown_.clear();
  sinceShown_ = 0.0f;
}

void Anim_OfferTimer::LateUpdate() {
  if (!countdown || !fill) return;
  if (countdown->GetText() != shown_) {
    shown_ = countdown->GetText();
    sinceShown_ = 0.0f;
  } else {
    sinceShown_ += engine::Time::DeltaTime();
  }
  // Measured before SetOffsets first overwrites the right edge.
  if (width_ < 0.0f) width_ = fill->offsetMax.x - fill->offsetMin.x;
  fill->SetOffsets({0.0f, fill->offsetMin.y}, {width_ * Left() / kSeconds, fill->offsetMax.y});
}

}  // namespace game
