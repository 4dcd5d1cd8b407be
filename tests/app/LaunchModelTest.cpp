#include "app/LaunchModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

constexpr float kG = 9.81f;

// A slingshot the model does not know: its true throw, and where a flight released with it comes down
// through a height (relative to the release point) on the way down. The air damps the sideways speed by
// `drag` per second.
struct Sling {
  float horizontal;       // sideways speed per unit of strength
  float boost;            // upward speed a release adds
  engine::Vector2 start;  // where the free flight effectively begins
  float drag = 0.0f;
  float Reach(float t) const { return drag > 0.0f ? (1.0f - std::exp(-drag * t)) / drag : t; }
  engine::Vector2 At(float strength, float vy, float t) const {
    return {start.x + horizontal * strength * Reach(t), start.y + (vy + boost) * t - 0.5f * kG * t * t};
  }
  engine::Vector2 Velocity(float strength, float vy, float t) const {
    return {horizontal * strength * std::exp(-drag * t), vy + boost - kG * t};
  }
  std::optional<float> XThrough(float height, float strength, float vy) const {
    const float vy0 = vy + boost;
    const float disc = vy0 * vy0 - 2.0f * kG * (height - start.y);
    if (disc < 0.0f) return std::nullopt;
    const float t = (vy0 + std::sqrt(disc)) / kG;
    return start.x + horizontal * strength * Reach(t);
  }
};

TEST(LaunchModel, AimsTrueOnceItHasWatchedTheSlingshot) {
  for (float drag : {0.0f, 0.9f}) {
    SCOPED_TRACE(drag);
    // The textbook guess is 20% off on both speeds and ignores where the flight really begins.
    const Sling sling{6.0f, 7.2f, {0.3f, 0.4f}, drag};
    app::LaunchModel model(7.2f, 8.6f, kG, 0.5f, drag);
    const engine::Vector2 aim{4.5f, 1.0f};
    auto missBy = [&](float vy) {
      const auto s = model.StrengthFor(aim, vy);
      if (!s) return 1e9f;
      return std::abs(*sling.XThrough(aim.y, *s, vy) - aim.x);
    };
    EXPECT_GT(missBy(1.0f), 0.3f) << "the untaught guess should miss";
    // Watch a few throws a fifth of a second into their flight, as the bot does.
    for (int round = 0; round < 2; ++round)
      for (const auto& [strength, vy] : {std::pair{0.8f, 1.0f}, {0.0f, 3.0f}, {0.6f, 0.0f}, {0.9f, 2.0f}, {0.7f, 1.5f}})
        model.Learn(vy, strength, 0.2f, sling.At(strength, vy, 0.2f), sling.Velocity(strength, vy, 0.2f));
    for (float vy : {0.0f, 1.0f, 2.5f}) EXPECT_LT(missBy(vy), 0.1f) << "rising at " << vy;
  }
}

TEST(LaunchModel, OutOfReachHasNoStrengthAndTheBestEffortStaysInTheHand) {
  app::LaunchModel model(6.56f, 6.56f, kG, 0.5f);
  struct Case {
    engine::Vector2 aim;
    float vy;
    bool reachable;
  };
  const Case cases[] = {
      {{8.5f, 0.0f}, 0.0f, true},    // the next stage of a fresh layout, from rest
      {{8.5f, 2.0f}, 0.0f, false},   // higher than a throw from rest climbs with room to drop in
      {{8.5f, 2.0f}, 4.0f, true},    // the same, from a rubber that throws upward at 4
      {{14.0f, 0.0f}, 0.0f, false},  // too far even at full strength
      {{0.3f, -1.0f}, 0.0f, false},  // so near that it needs less than the smallest slide
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "aim " << c.aim.x << "," << c.aim.y << " vy " << c.vy);
    const auto s = model.StrengthFor(c.aim, c.vy);
    EXPECT_EQ(s.has_value(), c.reachable);
    if (s) {
      EXPECT_TRUE(*s >= 0.1f && *s <= 1.0f) << *s;
    }
    const float best = model.BestEffort(c.aim, c.vy);
    EXPECT_TRUE(best >= 0.1f && best <= 1.0f) << best;
  }
  // Too far: the best try is the full slide.
  EXPECT_FLOAT_EQ(model.BestEffort({14.0f, 0.0f}, 0.0f), 1.0f);
}

}  // namespace
