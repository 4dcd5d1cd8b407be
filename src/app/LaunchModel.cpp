#include "app/LaunchModel.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
// How much each watched flight moves the estimates: a few flights settle them, one odd flight does not.
constexpr float kLearnRate = 0.35f;
constexpr float kMinStrength = 0.1f;

float Blend(float old, float seen) { return old + kLearnRate * (seen - old); }
}  // namespace

LaunchModel::LaunchModel(float horizontalPerStrength, float verticalBoost, float gravity, float clearance,
                         float airDrag)
    : horizontal_(horizontalPerStrength),
      vertical_(verticalBoost),
      gravity_(gravity),
      clearance_(clearance),
      airDrag_(airDrag) {}

float LaunchModel::Reach(float t) const {
  if (airDrag_ <= 0.0f) return t;
  return (1.0f - std::exp(-airDrag_ * t)) / airDrag_;
}

std::optional<float> LaunchModel::DescentTime(float height, float vy0) const {
  const float disc = vy0 * vy0 - 2.0f * gravity_ * height;
  if (disc < 0.0f || vy0 <= 0.0f) return std::nullopt;
  return (vy0 + std::sqrt(disc)) / gravity_;
}

std::optional<float> LaunchModel::StrengthFor(engine::Vector2 aim, float vy) const {
  const float vy0 = vy + vertical_;
  if (!DescentTime(aim.y - offset_.y + clearance_, vy0)) return std::nullopt;
  const auto t = DescentTime(aim.y - offset_.y, vy0);
  if (!t || *t <= 0.0f) return std::nullopt;
  const float strength = (aim.x - offset_.x) / (horizontal_ * Reach(*t));
  if (strength < kMinStrength || strength > 1.0f) return std::nullopt;
  return strength;
}

std::optional<float> LaunchModel::Sensitivity(engine::Vector2 aim, float vy) const {
  if (!StrengthFor(aim, vy)) return std::nullopt;
  const auto t = DescentTime(aim.y - offset_.y, vy + vertical_);
  return horizontal_ * Reach(*t);
}

float LaunchModel::BestEffort(engine::Vector2 aim, float vy) const {
  if (auto s = StrengthFor(aim, vy)) return *s;
  const float vy0 = std::max(vy + vertical_, 0.1f);
  // Out of reach: the time of the top of the flight is the longest the character stays up.
  const float t = DescentTime(aim.y - offset_.y, vy0).value_or(vy0 / gravity_);
  return std::clamp((aim.x - offset_.x) / (horizontal_ * Reach(std::max(t, 0.05f))), kMinStrength, 1.0f);
}

void LaunchModel::Learn(float releaseVy, float strength, float seconds, engine::Vector2 moved,
                        engine::Vector2 velocity) {
  if (seconds <= 0.0f) return;
  // Run the flight back to the release under gravity and the air alone: the launch it behaved like.
  const float vy0 = velocity.y + gravity_ * seconds;
  const float vx0 = velocity.x * std::exp(airDrag_ * seconds);
  const engine::Vector2 start{moved.x - vx0 * Reach(seconds),
                              moved.y - vy0 * seconds + 0.5f * gravity_ * seconds * seconds};
  vertical_ = Blend(vertical_, vy0 - releaseVy);
  offset_ = {Blend(offset_.x, start.x), Blend(offset_.y, start.y)};
  if (strength >= kMinStrength) horizontal_ = Blend(horizontal_, vx0 / strength);
}

}  // namespace app
