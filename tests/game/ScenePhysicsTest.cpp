#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "PlayDriver.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameSettings.h"
#include "game/play/Gameplay.h"

namespace {

using testing_support::PlayDriver;
using testing_support::PlayLayout;

// The tuning of the real scene, played through the pointer: the character rests in a live rubber, a
// tap comes back into it, and a slide reaches every placement the stage layout allows.
class ScenePhysicsTest : public PlayDriver {
 protected:
  static constexpr int kSettleFrames = 180;  // the band takes the character's weight after start-up

  std::string Current() { return Game().currentStage->gameObject().Name(); }
  engine::Transform& Stage2() { return Object("Stage2")->transform(); }
};

TEST_F(ScenePhysicsTest, RestsInTheRubberForAMinute) {
  ASSERT_TRUE(StartGame());
  float low = 9.0f, high = -9.0f, fastest = 0.0f;
  for (int f = 0; f < 60 * 60; ++f) {
    Step();
    if (f < kSettleFrames) continue;
    low = std::min(low, HeightInStage());
    high = std::max(high, HeightInStage());
    fastest = std::max(fastest, std::fabs(CharacterVelocity().y));
  }
  EXPECT_EQ(Current(), "Stage1");
  EXPECT_TRUE(CanAct());
  EXPECT_FALSE(Game().play->EnableGameOver);
  // Sitting in the band (its centre less than a radius above the band line), bobbing gently.
  EXPECT_GT(low, 0.0f);
  EXPECT_LT(high, 0.4f);
  EXPECT_LT(fastest, 0.6f);
}

TEST_F(ScenePhysicsTest, ATapAtRestRisesAndSettlesBackInTheSameRubber) {
  ASSERT_TRUE(StartGame());
  Step(kSettleFrames);
  TapJump();
  float top = 0.0f;
  ASSERT_TRUE(StepUntil(
      [&] {
        top = std::max(top, HeightInStage());
        return CanAct() && CharacterVelocity().y < 0.0f;
      },
      240));
  EXPECT_GT(top, 2.0f);
  EXPECT_EQ(Game().play->jumpCount, 1);
  // Within five seconds of falling back the bob has calmed down.
  StepSeconds(5.0);
  float fastest = 0.0f;
  for (int f = 0; f < 60; ++f) {
    Step();
    fastest = std::max(fastest, std::fabs(CharacterVelocity().y));
  }
  EXPECT_LT(fastest, 0.5f);
  EXPECT_EQ(Current(), "Stage1");
  EXPECT_TRUE(CanAct());
  EXPECT_FALSE(Game().play->EnableGameOver);
}

TEST_F(ScenePhysicsTest, AFullSlideAtRestLandsInTheSecondStageOfAFreshLayout) {
  ASSERT_TRUE(StartGame());
  Step(kSettleFrames);
  ASSERT_TRUE(PumpAndPress({}));
  ASSERT_TRUE(SlideAfter(0, 1.0f));
  ASSERT_TRUE(StepUntil([&] { return Score() > 0 || Game().play->isGameOver; }, 240));
  EXPECT_EQ(Current(), "Stage2");
  EXPECT_EQ(Score(), 1);
  EXPECT_TRUE(Game().play->isPerfectLanding) << "touched a frame on the way";
  // And it stays in the new rubber.
  StepSeconds(4.0);
  EXPECT_EQ(Current(), "Stage2");
  EXPECT_TRUE(CanAct());
  EXPECT_FALSE(Game().play->isGameOver);
}

// ---- reach: every placement of the next stage can be landed in ------------------------------------

struct Placement {
  float dx;
  float dy;
};

// What the finger did to land, for the report of a case.
struct Landing {
  int pumps = 0;
  std::vector<int> pumpDelays;
  int slideDelay = 0;
  float strength = 0.0f;
  int trials = 0;
  std::string trace;  // what the search tried, for a failure's message
};

class ScenePhysicsReachTest : public ScenePhysicsTest, public ::testing::WithParamInterface<Placement> {
 protected:
  // The character in flight, as the physics integrates it (semi-implicit Euler, one step a frame).
  struct Body {
    engine::Vector2 p;
    engine::Vector2 v;
  };
  static constexpr float kStep = 0.02f;
  static constexpr float kGravity = -9.81f;

  PlayLayout Layout() const {
    const Placement& c = GetParam();
    // The layout's heights run from -2 to 7.5: a stage below the current one means a high current one.
    return {c.dy >= 0.0f ? -2.0f : -2.0f - c.dy, c.dx, c.dy};
  }

  // Height above the next stage at which the aim crosses its middle, falling: inside the arrival
  // trigger, well clear of the frame.
  static constexpr float kAimHeight = 1.0f;

  float SpeedPerStrength() {
    const game::GameSettings& settings = *Game().settings;
    return settings.moveForce * kStep / Game().rb2d_Character->Mass();
  }
  float JumpSpeed() { return Game().settings->jumpForce * kStep / Game().rb2d_Character->Mass(); }

  // Steps a slide of `strength` leaving `at` until it falls through the aim height; the x there, or none.
  std::optional<float> CrossingX(Body at, float strength, engine::Vector2 target) {
    Body b = at;
    b.v = {SpeedPerStrength() * strength, b.v.y + JumpSpeed()};
    const float aimY = target.y + kAimHeight;
    for (int n = 0; n < 600; ++n) {
      const float before = b.p.y;
      b.v.y += kGravity * kStep;
      b.p += b.v * kStep;
      if (before > aimY && b.p.y <= aimY) return b.p.x;
    }
    return std::nullopt;
  }
  // The strength whose flight from `at` crosses the aim height over the target, if one in 0.1..1 does.
  std::optional<float> Aim(Body at, engine::Vector2 target) {
    const auto x = CrossingX(at, 1.0f, target);
    if (!x || *x <= at.p.x) return std::nullopt;
    const float s = (target.x - at.p.x) / (*x - at.p.x);  // x moves linearly with strength
    if (s < 0.1f || s > 1.0f) return std::nullopt;
    return s;
  }

  // Plays one attempt from a fresh start: the pumps, then the slide. Records where the flight crossed
  // the aim height; true if it landed in the next stage and scored.
  bool Attempt(const Pumps& pumps, int delay, float strength, float& crossedX) {
    if (!StartGame(Layout())) return false;
    Step(kSettleFrames);
    if (!PumpAndPress(pumps) || !SlideAfter(delay, strength)) return false;
    const float aimY = Stage2().Position().y + kAimHeight;
    crossedX = 0.0f;
    for (int f = 0; f < 400 && Score() == 0 && !Game().play->isGameOver; ++f) {
      const float before = CharacterPosition().y;
      Step();
      if (before > aimY && CharacterPosition().y <= aimY && CharacterVelocity().y < 0.0f)
        crossedX = CharacterPosition().x;
    }
    return Current() == "Stage2" && Score() == 1;
  }

  // The character after each frame from the turn in the rubber (or from rest, without pumps) while the
  // finger is held for the slide.
  std::vector<Body> Probe(const Pumps& pumps, int frames) {
    std::vector<Body> states;
    if (!StartGame(Layout())) return states;
    Step(kSettleFrames);
    if (!PumpAndPress(pumps)) return states;
    for (int f = 0; f < frames; ++f) {
      Step();
      const engine::Vector3 p = CharacterPosition();
      states.push_back({{p.x, p.y}, CanAct() ? CharacterVelocity() : engine::Vector2{0.0f, -1e9f}});
    }
    return states;
  }

  // Tries the slides a probe of `pumps` allows, highest launch first; each candidate is played and
  // corrected once by where its flight crossed the aim height.
  bool TrySlides(const Pumps& pumps, const std::vector<Body>& states, Landing& found) {
    const engine::Vector3 stage = Stage2().Position();
    const engine::Vector2 target{stage.x, stage.y};
    std::vector<std::pair<int, float>> candidates;  // (delay, strength)
    for (int k = 0; k < static_cast<int>(states.size()); ++k)
      if (!Blocked(states[Index(k)]))
        if (auto s = Aim(states[Index(k)], target)) candidates.push_back({k, *s});
    // The highest launches drop into the band most steeply.
    std::sort(candidates.begin(), candidates.end(),
              [&](const auto& a, const auto& b) { return states[Index(a.first)].v.y > states[Index(b.first)].v.y; });
    found.trace += " pumps " + Describe(pumps) + ": " + std::to_string(candidates.size()) + " aims;";
    if (candidates.size() > 3) candidates.resize(3);
    for (auto [delay, strength] : candidates) {
      const float origin = states[Index(delay)].p.x;
      for (int correction = 0; correction < 2; ++correction) {
        float crossedX = 0.0f;
        ++found.trials;
        if (Attempt(pumps, delay, strength, crossedX)) {
          found.pumps = pumps.count;
          found.pumpDelays = pumps.delays;
          found.slideDelay = delay;
          found.strength = strength;
          return true;
        }
        found.trace += " missed " + std::to_string(delay) + "/" + std::to_string(strength) + " by " +
                       std::to_string(crossedX - target.x) + ";";
        if (crossedX <= origin) break;
        strength = std::clamp(strength * (target.x - origin) / (crossedX - origin), 0.1f, 1.0f);
      }
    }
    return false;
  }

  // Searches pumps (none to three, fewest first), the frame of release and the strength with the real
  // physics, every try played from a fresh start. A probe of each pump sequence gives the states a
  // release could start from; the next pumps are released at the two fastest of them.
  bool Search(Landing& found) {
    std::vector<Pumps> level{Pumps{}};
    for (int count = 0; count <= 3; ++count) {
      std::vector<Pumps> next;
      for (const Pumps& pumps : level) {
        const std::vector<Body> states = Probe(pumps, count == 0 ? 1 : 24);
        ++found.trials;
        if (states.empty()) continue;
        if (TrySlides(pumps, states, found)) return true;
        if (count == 0) {
          next.push_back({1, {}});
          continue;
        }
        for (int delay : FastestTwo(states)) {
          Pumps more = pumps;
          more.count += 1;
          more.delays.push_back(delay);
          next.push_back(more);
        }
      }
      level = next;
    }
    return false;
  }

  static std::size_t Index(int k) { return static_cast<std::size_t>(k); }
  static bool Blocked(const Body& b) { return b.v.y < -1e8f; }
  static std::string Describe(const Pumps& pumps) {
    std::string text = std::to_string(pumps.count);
    for (std::size_t i = 0; i < pumps.delays.size(); ++i)
      text +=
          (i == 0 ? " (delays " : " ") + std::to_string(pumps.delays[i]) + (i + 1 == pumps.delays.size() ? ")" : "");
    return text;
  }
  // The two frames of fastest rise, at least two frames apart.
  static std::vector<int> FastestTwo(const std::vector<Body>& states) {
    std::vector<int> order;
    for (int k = 0; k < static_cast<int>(states.size()); ++k)
      if (!Blocked(states[Index(k)])) order.push_back(k);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return states[Index(a)].v.y > states[Index(b)].v.y; });
    std::vector<int> picked;
    for (int k : order)
      if (picked.empty() || (picked.size() < 2 && std::abs(k - picked[0]) >= 2)) picked.push_back(k);
    return picked;
  }
};

TEST_P(ScenePhysicsReachTest, SomeSlideAfterAtMostThreePumpsLandsInTheNextStage) {
  Landing landing;
  ASSERT_TRUE(Search(landing)) << "no landing found:" << landing.trace;
  // The landing holds: the new rubber catches the character and keeps it.
  StepSeconds(5.0);
  EXPECT_EQ(Current(), "Stage2");
  EXPECT_TRUE(CanAct());
  EXPECT_FALSE(Game().play->isGameOver);
  Pumps pumps{landing.pumps, landing.pumpDelays};
  std::printf("  dx %.1f dy %+.1f: pumps %s, slide %d frames after the turn at strength %.3f, %d plays\n",
              GetParam().dx, GetParam().dy, Describe(pumps).c_str(), landing.slideDelay, landing.strength,
              landing.trials);
}

INSTANTIATE_TEST_SUITE_P(LayoutRange, ScenePhysicsReachTest,
                         ::testing::Values(Placement{5.0f, -9.5f}, Placement{5.0f, 0.0f}, Placement{5.0f, 9.5f},
                                           Placement{7.5f, -9.5f}, Placement{7.5f, 0.0f}, Placement{7.5f, 9.5f},
                                           Placement{10.0f, -9.5f}, Placement{10.0f, 0.0f}, Placement{10.0f, 9.5f}),
                         [](const auto& info) {
                           auto name = [](float v) {
                             return (v < 0 ? "m" : "p") + std::to_string(static_cast<int>(std::fabs(v) * 10));
                           };
                           return "dx" + name(info.param.dx) + "_dy" + name(info.param.dy);
                         });

}  // namespace
