#include "app/Novice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace {

using app::Novice;

// A band played from at the origin, the next slingshot `next` from it, and a character the test moves by
// hand: resting, thrown up by a tap, falling back and turning upward again.
class NoviceTest : public ::testing::Test {
 protected:
  Novice::Sight At(float y, float vy, bool lit) const {
    Novice::Sight s;
    s.lit = lit;
    s.character = {0.0f, y};
    s.velocity = {0.0f, vy};
    s.next = next_;
    s.jumpGain = s.moveGain = gain_;
    return s;
  }
  Novice::Finger Show(Novice& novice, const Novice::Sight& sight) { return novice.Next(sight, ++frame_); }
  // Rests under the lit arrow until the finger taps (down, then up); false if it never does.
  bool RestUntilTap(Novice& novice) {
    for (int f = 0; f < 200; ++f)
      if (Show(novice, At(0.5f, 0.0f, true)).down) return !Show(novice, At(0.5f, 0.0f, true)).down;
    return false;
  }
  // After the tap: up and out of the zone, back down into it, and up again from frame `turn` on. The
  // frame the finger comes up in, counted from the turn, and the lean it held; -1 if it never lets go.
  struct Release {
    long frame = -1;
    float lean = 0.0f;
  };
  Release ThrowAndWatch(Novice& novice) {
    for (int f = 0; f < 40; ++f) Show(novice, At(2.0f, 5.0f, false));
    for (int f = 0; f < 10; ++f) Show(novice, At(0.5f, -8.0f, true));
    const long turn = frame_ + 1;
    float lean = 0.0f;
    for (int f = 0; f < 60; ++f) {
      const Novice::Finger finger = Show(novice, At(0.8f, 6.0f, true));
      if (finger.down) lean = finger.lean;
      if (!finger.down && lean > 0.0f) return {frame_ - turn, lean};
    }
    return {};
  }

  // Rests under the lit arrow until the finger first goes down; what it holds then, or nothing.
  std::optional<Novice::Finger> FirstPress(Novice& novice) {
    for (int f = 0; f < 200; ++f)
      if (const Novice::Finger finger = Show(novice, At(0.5f, 0.0f, true)); finger.down) return finger;
    return std::nullopt;
  }

  engine::Vector2 next_{8.7f, 0.0f};
  float gain_ = 1.0f;  // the upgrades of the throw, 1.25 at level 5
  long frame_ = 0;
};

// The move of the lesson with a human hand: a tap from rest, the finger held at a lean, let go 150 to
// 250 ms after the character turns upward, with a slip of 60 ms, and the lean slipping by 4 degrees.
TEST_F(NoviceTest, LetsGoAFifthOfASecondAfterTheTurnWithAHumanSlipOfTimeAndLean) {
  std::mt19937 random(7);
  next_ = {7.0f, 0.0f};
  std::vector<float> delays, leans;
  for (int n = 0; n < 300; ++n) {
    Novice novice(random);
    ASSERT_TRUE(RestUntilTap(novice));
    const Release r = ThrowAndWatch(novice);
    ASSERT_GE(r.frame, 0) << "throw " << n;
    delays.push_back(static_cast<float>(r.frame) / 60.0f);
    leans.push_back(r.lean * 50.0f);
  }
  auto meanOf = [](const std::vector<float>& v) {
    float sum = 0.0f;
    for (float x : v) sum += x;
    return sum / static_cast<float>(v.size());
  };
  auto spreadOf = [&](const std::vector<float>& v) {
    const float m = meanOf(v);
    float sum = 0.0f;
    for (float x : v) sum += (x - m) * (x - m);
    return std::sqrt(sum / static_cast<float>(v.size()));
  };
  // A uniform 150 to 250 ms (29 ms spread) and a 60 ms slip: about 67 ms of spread around 200 ms.
  EXPECT_NEAR(meanOf(delays), 0.200f, 0.015f);
  EXPECT_GT(spreadOf(delays), 0.060f);
  EXPECT_LT(spreadOf(delays), 0.080f);
  // The lesson's full lean carried 8.7 and a little more: 7 ahead takes three quarters of it.
  EXPECT_NEAR(meanOf(leans), 50.0f * 7.0f / 9.5f, 1.0f);
  EXPECT_NEAR(spreadOf(leans), 4.0f, 0.6f);
}

// A slingshot nearer takes less lean; one well above takes a second tap first.
TEST_F(NoviceTest, LeansLessForANearerSlingshotAndTapsTwiceForOneWellAbove) {
  std::mt19937 random(3);
  next_ = {5.0f, 0.0f};
  Novice near(random);
  ASSERT_TRUE(RestUntilTap(near));
  const Release r = ThrowAndWatch(near);
  EXPECT_NEAR(r.lean, 5.0f / 9.5f, 0.25f);

  next_ = {7.0f, 6.0f};
  Novice high(random);
  ASSERT_TRUE(RestUntilTap(high));
  // The first rise after the tap brings the second tap, not the slide.
  for (int f = 0; f < 40; ++f) Show(high, At(2.0f, 5.0f, false));
  for (int f = 0; f < 10; ++f) Show(high, At(0.5f, -8.0f, true));
  bool tapped = false;
  for (int f = 0; f < 40 && !tapped; ++f) {
    const Novice::Finger finger = Show(high, At(0.8f, 6.0f, true));
    tapped = finger.down && finger.lean == 0.0f;
  }
  EXPECT_TRUE(tapped);
}

// With the throw upgraded, a slingshot not well above takes a slide straight from rest (the first press
// already leans); one higher still takes one tap, and only one higher than the stronger tap throws takes
// two. At level 0 the same level slingshot takes a tap first.
TEST_F(NoviceTest, WithTheThrowUpgradedSlidesFromRestAndTapsOnlyForASlingshotAbove) {
  struct Case {
    float gain, dy;
    bool leansAtOnce;
    int taps;  // before the slide, when the first press is a tap
  };
  for (const Case c : {Case{1.25f, 0.0f, true, 0}, Case{1.25f, 2.5f, true, 0}, Case{1.25f, 5.5f, false, 1},
                       Case{1.25f, 6.5f, false, 2}, Case{1.0f, 0.0f, false, 1}, Case{1.0f, 4.5f, false, 2}}) {
    SCOPED_TRACE(testing::Message() << "gain " << c.gain << ", " << c.dy << " above");
    std::mt19937 random(5);
    gain_ = c.gain;
    next_ = {7.0f, c.dy};
    Novice novice(random);
    const std::optional<Novice::Finger> press = FirstPress(novice);
    ASSERT_TRUE(press);
    EXPECT_EQ(press->lean > 0.0f, c.leansAtOnce);
    if (c.leansAtOnce) continue;
    ASSERT_FALSE(Show(novice, At(0.5f, 0.0f, true)).down) << "a tap comes straight up";
    // Up and back into the band: the next press is the second tap or the slide.
    for (int f = 0; f < 40; ++f) Show(novice, At(2.0f, 5.0f, false));
    for (int f = 0; f < 10; ++f) Show(novice, At(0.5f, -8.0f, true));
    Novice::Finger next;
    for (int f = 0; f < 40 && !next.down; ++f) next = Show(novice, At(0.8f, 6.0f, true));
    ASSERT_TRUE(next.down);
    EXPECT_EQ(next.lean == 0.0f, c.taps == 2);
  }
}

// A slide from rest teaches the lean as a pumped one does: it carried further than believed.
TEST_F(NoviceTest, ASlideFromRestThatFlewOverMakesTheNextLeanLess) {
  std::mt19937 random(13);
  gain_ = 1.25f;
  Novice novice(random);
  const float before = novice.FullLeanReach(0);
  const std::optional<Novice::Finger> press = FirstPress(novice);
  ASSERT_TRUE(press && press->lean > 0.0f);
  Novice::Finger finger = *press;
  for (int f = 0; f < 60 && finger.down; ++f) finger = Show(novice, At(0.5f, 0.0f, true));
  ASSERT_FALSE(finger.down) << "let go";
  Novice::Sight flying = At(3.0f, 10.0f, false);
  flying.flying = true;
  flying.velocity.x = 5.0f;
  Show(novice, flying);
  flying.character = {12.0f * press->lean, 0.5f};
  flying.velocity.y = -10.0f;
  Show(novice, flying);
  EXPECT_GT(novice.FullLeanReach(0), before);
  EXPECT_EQ(novice.FullLeanReach(1), before) << "the pumped slide's belief stays";
}

// A slide that fell short teaches that the lean carries less than believed: the next one leans more.
TEST_F(NoviceTest, ASlideThatFellShortMakesTheNextLeanMore) {
  std::mt19937 random(11);
  Novice novice(random);
  const float before = novice.FullLeanReach(1);
  ASSERT_TRUE(RestUntilTap(novice));
  const Release r = ThrowAndWatch(novice);
  ASSERT_GT(r.lean, 0.0f);
  // The slide leaves and comes down through the next band's height only 6 ahead.
  Novice::Sight flying = At(3.0f, 10.0f, false);
  flying.flying = true;
  flying.velocity.x = 5.0f;
  Show(novice, flying);
  flying.character = {6.0f * r.lean, 0.5f};
  flying.velocity.y = -10.0f;
  Show(novice, flying);
  EXPECT_LT(novice.FullLeanReach(1), before);
}

}  // namespace
