#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ReachSearch.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameSettings.h"
#include "game/persistence/GameData.h"
#include "game/play/Gameplay.h"
#include "game/scoring/ScoreManager.h"

namespace {

using testing_support::PlayLayout;
using testing_support::ReachSearch;

// The tuning of the real scene, played through the pointer: the character rests on a live rubber, a tap
// comes back into it, hard landings stay in it, and slides reach every placement the layout allows.
class ScenePhysicsTest : public ReachSearch {
 protected:
  static constexpr int kSettleFrames = 180;  // the band takes the character's weight after start-up

  std::string Current() { return Game().currentStage->gameObject().Name(); }
  float FastestFor(int frames) {
    float fastest = 0.0f;
    for (int f = 0; f < frames; ++f) {
      Step();
      fastest = std::max(fastest, std::fabs(CharacterVelocity().y));
    }
    return fastest;
  }
};

TEST_F(ScenePhysicsTest, RestsOnTheRubberForAMinute) {
  ASSERT_TRUE(StartGame());
  float low = 9.0f, high = -9.0f;
  for (int f = 0; f < 60 * 60; ++f) {
    Step();
    if (f < kSettleFrames) continue;
    low = std::min(low, HeightInStage());
    high = std::max(high, HeightInStage());
  }
  EXPECT_EQ(Current(), "Stage1");
  EXPECT_TRUE(CanAct());
  EXPECT_FALSE(Game().play->EnableGameOver);
  // Lying on the band (its centre about a radius above the band line), and still.
  EXPECT_GT(low, 0.3f);
  EXPECT_LT(high, 0.6f);
  EXPECT_LT(FastestFor(60), 0.05f);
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
  // Within five seconds of falling back the bounce has died out.
  StepSeconds(5.0);
  EXPECT_LT(FastestFor(60), 0.1f);
  EXPECT_EQ(Current(), "Stage1");
  EXPECT_TRUE(CanAct());
  EXPECT_FALSE(Game().play->EnableGameOver);
}

// Two taps as the character plunges into the band from a high pump can leave it lying still there
// without falling again; it may still jump once it lies still.
TEST_F(ScenePhysicsTest, TapsWhileItPlungesIntoTheBandLeaveItFreeToJumpOnceStill) {
  ASSERT_TRUE(StartGame());
  Step(kSettleFrames);
  if (Engine().time().frameCount % 2 == 1) Step();
  // In the zone above the band, plunging as after a pump 7 units high; the second tap's release comes
  // on an odd frame, so its mark is not cleared while the character still sinks.
  Game().trans_Character->SetPosition({0.0f, Game().currentStage->Position().y + 2.1f, 0.0f});
  Game().rb2d_Character->SetVelocity({0.0f, -21.0f});
  Step();
  TapJump();
  TapJump();
  ASSERT_EQ(Game().play->jumpCount, 2) << "both taps jumped";
  ASSERT_TRUE(StepUntil([&] { return FastestFor(30) < 0.01f; }, 600)) << "lies still in the band";
  EXPECT_TRUE(CanAct());
  TapJump();
  EXPECT_EQ(Game().play->jumpCount, 3);
}

// Slides found to come down at an edge of the next stage's arrival area, still moving sideways: each is
// caught between the side limiters and kept in the band, free to jump again.
struct EdgeLanding {
  float dx, dy;
  int taps;
  int frames;  // after the turn upward that follows the taps
  float strength;
};

class ScenePhysicsEdgeLanding : public ScenePhysicsTest, public ::testing::WithParamInterface<EdgeLanding> {};

TEST_P(ScenePhysicsEdgeLanding, IsKeptInTheBand) {
  const EdgeLanding e = GetParam();
  ASSERT_TRUE(StartGame({e.dy >= 0.0f ? -2.0f : -2.0f - e.dy, e.dx, e.dy}));
  Step(kSettleFrames);
  ASSERT_TRUE(TapThenPress(e.taps));
  ASSERT_TRUE(StepToTurn());
  Step(e.frames);
  ReleaseSlide(e.strength);
  ASSERT_TRUE(Game().play->moved);
  ASSERT_TRUE(StepUntil([&] { return Score() > 0 || Game().play->isGameOver; }, 600));
  ASSERT_EQ(Score(), 1);
  StepSeconds(4.0);
  EXPECT_FALSE(Game().play->isGameOver);
  EXPECT_TRUE(CanAct()) << "out of the band at height " << HeightInStage();
}

INSTANTIATE_TEST_SUITE_P(Slides, ScenePhysicsEdgeLanding,
                         ::testing::Values(EdgeLanding{8.7f, 0.0f, 2, 3, 1.0f}, EdgeLanding{6.0f, 5.0f, 2, 8, 0.42f}));

// A fall from up to 30 units above the band (45 units/s) stays in the band's jump zone, and settles.
class ScenePhysicsHardLanding : public ScenePhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(ScenePhysicsHardLanding, StaysInTheBandAndSettles) {
  const float drop = GetParam();
  ASSERT_TRUE(StartGame());
  Step(kSettleFrames);
  Game().trans_Character->SetPosition({0.0f, Game().currentStage->Position().y + drop, 0.0f});
  Game().rb2d_Character->SetVelocity({0.0f, 0.0f});
  float deepest = 9.0f;
  bool leftBelow = false;
  for (int f = 0; f < 8 * 60; ++f) {
    Step();
    deepest = std::min(deepest, HeightInStage());
    leftBelow = leftBelow || (!Game().play->EnableJump && HeightInStage() < 0.0f);
  }
  EXPECT_GT(deepest, -2.5f) << "through the band";
  EXPECT_FALSE(leftBelow) << "out of the jump zone below the band";
  EXPECT_EQ(Current(), "Stage1");
  EXPECT_TRUE(CanAct());
  EXPECT_LT(FastestFor(30), 0.1f);
  EXPECT_NEAR(CharacterPosition().x, Game().currentStage->Position().x, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Drops, ScenePhysicsHardLanding, ::testing::Values(4.0f, 12.0f, 20.0f, 30.0f),
                         [](const auto& info) { return "from" + std::to_string(static_cast<int>(info.param)); });

// ---- reach: the window of strengths that lands in the next stage, per placement and pumps ----------

struct Placement {
  float dx;
  float dy;
};

// The start of a printed row of the table.
std::string Row(const char* what, const Placement& p) {
  char text[48];
  std::snprintf(text, sizeof text, "%s dx %4.1f dy %+4.1f", what, p.dx, p.dy);
  return text;
}

std::string Name(const Placement& p) {
  auto part = [](float v) { return (v < 0 ? "m" : "p") + std::to_string(static_cast<int>(std::fabs(v) * 10)); };
  return "dx" + part(p.dx) + "_dy" + part(p.dy);
}

// The corners and the middle of the layout range: 5 to 10 ahead, from 9.5 below to 9.5 above.
const Placement kLayoutRange[] = {{5.0f, -9.5f}, {5.0f, 0.0f},   {5.0f, 9.5f},  {7.5f, -9.5f}, {7.5f, 0.0f},
                                  {7.5f, 9.5f},  {10.0f, -9.5f}, {10.0f, 0.0f}, {10.0f, 9.5f}};
constexpr int kMostPumps = 3;

class ScenePhysicsReach : public ScenePhysicsTest, public ::testing::WithParamInterface<Placement> {
 protected:
  // A stage below the current one means a high current one: the layout's heights run from -2 to 7.5.
  static float FirstY(const Placement& p) { return p.dy >= 0.0f ? -2.0f : -2.0f - p.dy; }
  PlayLayout Layout() const { return {FirstY(GetParam()), GetParam().dx, GetParam().dy}; }

  struct Found {
    Window best;  // the widest over every frame of the throw
    Window top;   // released at the fastest rise, as a player lets go
    State from;   // where the best one leaves
  };
  // The windows after `pumps` straight jumps, released in each frame of the throw that follows.
  Found Search(int pumps) {
    Found found;
    if (!StartGame(Layout())) return found;
    Step(kSettleFrames);
    if (!PumpAndHold(pumps)) return found;
    const std::vector<State> states = ReleaseStates(pumps);
    std::vector<engine::Transform*> stages{&Object("Stage2")->transform()};
    float fastest = -1e9f;
    for (std::size_t f = 0; f < states.size(); ++f) {
      if (!states[f].canAct) continue;
      const Window w = WindowFrom(states[f], static_cast<int>(f), 0, stages);
      if (w.Width() > found.best.Width()) {
        found.best = w;
        found.from = states[f];
      }
      if (states[f].v.y > fastest) {
        fastest = states[f].v.y;
        found.top = w;
      }
    }
    return found;
  }
  // Plays a slide of the search for real; true if it lands in the next stage and the rubber keeps it.
  bool Lands(int pumps, int frame, float strength) {
    if (!StartGame(Layout())) return false;
    Step(kSettleFrames);
    if (!SlideFrom(pumps, frame, strength)) return false;
    StepUntil([&] { return Score() > 0 || Game().play->isGameOver; }, 600);
    StepSeconds(5.0);
    // Held in the band: in its jump zone, free to jump again.
    return Score() == 1 && Current() == "Stage2" && !Game().play->isGameOver && CanAct();
  }
};

TEST_P(ScenePhysicsReach, EveryPlacementHasAWindowOfStrengthsAndPumpsDoNotOvershootIt) {
  const Placement& p = GetParam();
  Found found[kMostPumps + 1];
  std::string row = Row("reach", p);
  int bestPumps = -1;
  for (int pumps = 0; pumps <= kMostPumps; ++pumps) {
    found[pumps] = Search(pumps);
    char cell[96];
    std::snprintf(cell, sizeof cell, " | %d pumps: %.2f [%.2f-%.2f] top %.2f", pumps, found[pumps].best.Width(),
                  found[pumps].best.from, found[pumps].best.to, found[pumps].top.Width());
    row += cell;
    if (pumps <= 2 && (bestPumps < 0 || found[pumps].best.Width() > found[bestPumps].best.Width())) bestPumps = pumps;
  }
  std::printf("%s\n", row.c_str());

  // Some way in at most two pumps, five degrees of tilt wide.
  const Window& best = found[bestPumps].best;
  ASSERT_GE(best.Width(), 0.1f) << row;
  // A pumped character can still land in a stage that is not higher: pumps do not make every strength
  // fly past it.
  if (p.dy <= 0.0f) {
    for (int pumps : {1, 2}) EXPECT_GE(found[pumps].best.Width(), 0.1f) << pumps << " pumps: " << row;
  }

  // The window holds in the real game, inside its edges.
  for (float s : {best.from + 0.02f, best.Middle(), best.to - 0.02f})
    EXPECT_TRUE(Lands(bestPumps, best.frame, s)) << bestPumps << " pumps, frame " << best.frame << ", strength " << s;

  // The reach grows smoothly with the strength: where the flight comes down through the stage's height
  // moves forward with every step of strength, by no more than a tenth of the landing area's width.
  const engine::Vector3 stage = Object("Stage2")->transform().Position();
  float previous = CrossingX(found[bestPumps].from, 0.1f, stage.y);
  for (int i = 1; i <= 90; ++i) {
    const float s = 0.1f + static_cast<float>(i) * kStrengthStep;
    const float x = CrossingX(found[bestPumps].from, s, stage.y);
    ASSERT_GT(x, previous) << "strength " << s;
    EXPECT_LT(x - previous, 0.13f) << "strength " << s;
    previous = x;
  }
}

INSTANTIATE_TEST_SUITE_P(LayoutRange, ScenePhysicsReach, ::testing::ValuesIn(kLayoutRange),
                         [](const auto& info) { return Name(info.param); });

// ---- the release window: frames in a row that land at one lean, and leans that land from one frame ----

class ScenePhysicsWindows : public ScenePhysicsTest {
 protected:
  // Jump and Move at `level`, the forces an upgraded player throws with.
  void Upgrade(int level) {
    if (level == 0) return;
    Game().data->SetInt("isTutorOn", 0);
    Game().data->SetInt("Level_Jump", level);
    Game().data->SetInt("Level_Move", level);
  }
  bool Begin(const PlayLayout& layout, int level) {
    if (!StartGame(layout)) return false;
    Upgrade(level);
    Step(kSettleFrames);
    return true;
  }
  Windows Measure(const PlayLayout& layout, int taps, int level, bool early = false) {
    if (!Begin(layout, level)) return {};
    const std::vector<State> states = RiseAfterTaps(taps, early);
    return WindowsOf(states, 0, {&Object("Stage2")->transform()});
  }
  // The wider of the two ways to time the later taps, in lean and in time.
  Windows Widest(const PlayLayout& layout, int taps, int level) {
    Windows w = Measure(layout, taps, level);
    if (taps < 2) return w;
    const Windows early = Measure(layout, taps, level, true);
    w.strengths = std::max(w.strengths, early.strengths);
    w.frames = std::max(w.frames, early.frames);
    return w;
  }
  // Plays a slide after taps for real; true if it lands in the next stage and the rubber keeps it.
  bool Lands(const PlayLayout& layout, int level, int taps, int frame, float strength) {
    if (!Begin(layout, level) || !SlideAfterTaps(taps, frame, strength)) return false;
    StepUntil([&] { return Score() > 0 || Game().play->isGameOver; }, 600);
    StepSeconds(3.0);
    return Score() == 1 && Current() == "Stage2" && !Game().play->isGameOver && CanAct();
  }
};

// The lesson's move in a fresh game: one tap at rest, then the full lean let go while the character
// rises. A quarter of a second of release moments in a row lands, and so does a full slide from rest.
TEST_F(ScenePhysicsWindows, OneTapAtRestGivesTheFullLeanAQuarterSecondToLandInTheFreshSecondStage) {
  const PlayLayout fresh;
  const Windows w = Measure(fresh, 1, 0);
  std::printf("fresh pair, one tap: full lean %d frames from frame %d; best lean %.2f %d frames\n", w.fullLeanFrames,
              w.fullLeanFirst, w.lean, w.frames);
  ASSERT_GE(w.fullLeanFrames, 15);
  for (int frame : {w.fullLeanFirst, w.fullLeanFirst + w.fullLeanFrames / 2, w.fullLeanFirst + w.fullLeanFrames - 1})
    EXPECT_TRUE(Lands(fresh, 0, 1, frame, 1.0f)) << "released in frame " << frame;
  EXPECT_TRUE(Lands(fresh, 0, 0, 0, 1.0f)) << "a full slide from rest";
}

// The window per placement and taps, in seconds and in degrees of lean, at level 0 and with Jump and
// Move at 5. Every placement gives a quarter of a second of release moments within two taps. The
// upgraded forces throw further for the same lean, so the same stage takes less lean and its window of
// lean narrows at most as the force grows (2000 to 2500); they bring more placements within one tap.
TEST_F(ScenePhysicsWindows, UpgradesNarrowTheLeanNoMoreThanTheForceGrowsAndBringMorePlacementsWithinOneTap) {
  std::vector<Placement> placements{{8.7f, 0.0f}};
  placements.insert(placements.end(), std::begin(kLayoutRange), std::end(kLayoutRange));
  int withinOneTap[2] = {0, 0};
  for (const Placement& p : placements) {
    const PlayLayout layout{p.dy >= 0.0f ? -2.0f : -2.0f - p.dy, p.dx, p.dy};
    std::string row = Row("window", p);
    float degrees[2] = {0.0f, 0.0f};
    float seconds[2] = {0.0f, 0.0f};  // the longest after one or two taps
    for (int level : {0, 5}) {
      const int at = level ? 1 : 0;
      bool oneTap = false;
      for (int taps = 0; taps <= 2; ++taps) {
        const Windows w = Widest(layout, taps, level);
        degrees[at] = std::max(degrees[at], w.Degrees());
        if (taps > 0) seconds[at] = std::max(seconds[at], w.Seconds());
        oneTap = oneTap || (taps <= 1 && w.frames > 0);
        char cell[80];
        if (taps == 0)
          std::snprintf(cell, sizeof cell, " | L%d rest %4.1f deg", level, w.Degrees());
        else
          std::snprintf(cell, sizeof cell, " | %d tap%s %.2f s %4.1f deg", taps, taps > 1 ? "s" : "", w.Seconds(),
                        w.Degrees());
        row += cell;
      }
      withinOneTap[at] += oneTap ? 1 : 0;
    }
    std::printf("%s\n", row.c_str());
    EXPECT_GE(degrees[1], 0.8f * degrees[0] - 0.5f) << "the row above";
    for (int at : {0, 1}) EXPECT_GE(seconds[at], 0.25f) << (at ? "upgraded" : "level 0") << ", the row above";
  }
  std::printf("placements within one tap: %d of %zu at level 0, %d with Jump and Move at 5\n", withinOneTap[0],
              placements.size(), withinOneTap[1]);
  EXPECT_GT(withinOneTap[1], withinOneTap[0]);
}

// ---- skips: over the next stage into the one after it -------------------------------------------

// For each placement of the next stage, the stage after it at its nearest (5 further) and lowest (the
// layout's -2): the easiest skip the layout can offer. Skipping it takes skill at upgrade level 0 for at
// least half the placements, within two pumps, and more of them with the Move upgrade at its top level.
TEST_F(ScenePhysicsTest, ASkipIsWithinSkillForMostPlacementsAndMoreWithTheMoveUpgrade) {
  constexpr float kBySkill = 0.03f;  // a tilt of 1.5 degrees
  int reachable[2] = {0, 0};
  Window widest;
  PlayLayout widestLayout;
  int widestPumps = 0;
  for (const Placement& p : kLayoutRange) {
    const float firstY = p.dy >= 0.0f ? -2.0f : -2.0f - p.dy;
    const PlayLayout layout{firstY, p.dx, p.dy, p.dx + 5.0f, -2.0f - firstY};
    std::string row = Row("skip", p);
    for (int level : {0, 5}) {
      Window best;
      int bestPumps = -1;
      for (int pumps = 0; pumps <= 2; ++pumps) {
        ASSERT_TRUE(StartGame(layout));
        Game().data->SetInt("isTutorOn", 0);
        Game().data->SetInt("Level_Move", level);
        Step(kSettleFrames);
        ASSERT_TRUE(PumpAndHold(pumps));
        const std::vector<State> states = ReleaseStates(pumps);
        std::vector<engine::Transform*> stages{&Object("Stage2")->transform(), &Object("Stage3")->transform()};
        for (std::size_t f = 0; f < states.size(); ++f) {
          if (!states[f].canAct) continue;
          const Window w = WindowFrom(states[f], static_cast<int>(f), 1, stages);
          if (w.Width() > best.Width()) {
            best = w;
            bestPumps = pumps;
          }
        }
      }
      if (best.Width() >= kBySkill) ++reachable[level ? 1 : 0];
      if (level == 0 && best.Width() > widest.Width()) {
        widest = best;
        widestLayout = layout;
        widestPumps = bestPumps;
      }
      char cell[64];
      std::snprintf(cell, sizeof cell, " | Move %d: %.2f (%d pumps)", level, best.Width(), bestPumps);
      row += cell;
    }
    std::printf("%s\n", row.c_str());
  }
  std::printf("skips within skill: %d of 9 at level 0, %d of 9 with Move 5\n", reachable[0], reachable[1]);
  EXPECT_GE(reachable[0], 5);
  EXPECT_GT(reachable[1], reachable[0]);

  // The widest skip at level 0 holds in the real game: it lands two stages on and counts as a skip.
  ASSERT_TRUE(StartGame(widestLayout));
  Step(kSettleFrames);
  ASSERT_TRUE(SlideFrom(widestPumps, widest.frame, widest.Middle()));
  ASSERT_TRUE(StepUntil([&] { return Score() > 0 || Game().play->isGameOver; }, 600));
  EXPECT_EQ(Current(), "Stage3");
  EXPECT_EQ(Game().score->TotalSkipped, 1);
}

}  // namespace
