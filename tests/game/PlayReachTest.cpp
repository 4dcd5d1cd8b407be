#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameSettings.h"
#include "game/persistence/GameData.h"
#include "game/play/Gameplay.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Every placement the layout allows can be reached: some slide strength with some release timing, after
// at most three straight jumps that pump the rubber, lands in the next stage. Searched with the real
// physics and the real controller, through the pointer.
class PlayReach : public testing_support::GameFixture {
 protected:
  static constexpr Vector2 kFinger{270.0f, 600.0f};

  struct Placement {
    float ahead;  // x of the next stage from the current one
    float fromY;  // height of the current stage
    float toY;    // height of the next stage
  };
  struct Attempt {
    int pumps;
    int pumpDelay;  // frames from the fall back into the jump zone to each pump's release
    float strength;
    int delay;  // the same for the slide
  };

  float best_ = 0.0f;  // highest rise above the current stage seen in a search

  game::Gameplay& Play() { return *Game().play; }
  engine::Transform& Stage(int n) { return Object("Stage" + std::to_string(n))->transform(); }

  // A fresh game with Stage1 at fromY, the character settled in it, and only Stage2 ahead.
  void SetUpPlacement(Placement p) {
    Boot();
    Step();
    Game().data->SetInt("isTutorOn", 0);
    Game().settings->isEnableInGameTutorial = false;
    EXPECT_TRUE(Click("btn_HomePlay"));
    const float lift = p.fromY - Stage(1).Position().y;
    Stage(1).Translate({0.0f, lift, 0.0f});
    Game().trans_Character->Translate({0.0f, lift, 0.0f});
    Stage(2).SetPosition({p.ahead, p.toY, 0.0f});
    for (int n = 3; n <= 6; ++n) Stage(n).SetPosition({100.0f + 20.0f * static_cast<float>(n), -2.0f, 0.0f});
    StepScaled(2.0);
  }

  // Waits for the character to fall back into its jump zone, then `delay` frames more while it may jump.
  bool WaitForTheRubber(int delay) {
    if (!StepUntil([&] { return Play().EnableJump && !Play().Jumped; }, 600)) return false;
    for (int i = 0; i < delay; ++i) {
      Step();
      if (!Play().EnableJump || Play().Jumped) return false;
    }
    return true;
  }

  bool Release(float strength) {
    if (!Play().EnableJump || Play().Jumped) return false;
    const float tilt = strength * 50.0f * 0.017453292f;
    const Vector2 to{kFinger.x - 250.0f * std::sin(tilt), kFinger.y - 250.0f * std::cos(tilt)};
    GameFixture::Release(to.x, to.y);
    return true;
  }

  bool Lands(Placement p, Attempt a) {
    SetUpPlacement(p);
    bool ok = true;
    for (int pump = 0; pump < a.pumps && ok; ++pump) {
      Press(kFinger.x, kFinger.y);
      ok = WaitForTheRubber(a.pumpDelay) && Release(0.0f);
    }
    if (ok) {
      Press(kFinger.x, kFinger.y);
      // Drag first so the guide shows the aim, then let go at the chosen moment.
      ok = WaitForTheRubber(a.delay) && Release(a.strength);
    }
    const bool landed = ok &&
                        StepUntil(
                            [&] {
                              best_ = std::max(best_, Game().trans_Character->Position().y - p.fromY);
                              return Game().currentStage == &Stage(2) || Play().isGameOver;
                            },
                            600) &&
                        Game().currentStage == &Stage(2);
    TearDown();
    SetUp();
    return landed;
  }

  // The first attempt that lands, searched from the fewest pumps up.
  bool Search(Placement p, Attempt& found) {
    best_ = -100.0f;
    // Pumps pay when released late, as the band starts to give the fall back.
    for (int pumps = 0; pumps <= 3; ++pumps)
      for (int pumpDelay : pumps == 0 ? std::vector<int>{0} : std::vector<int>{24, 27, 30})
        for (int s = 1; s <= 10; ++s)
          for (int delay = 0; delay <= 36; delay += 3) {
            const Attempt a{pumps, pumpDelay, static_cast<float>(s) / 10.0f, delay};
            if (Lands(p, a)) {
              found = a;
              return true;
            }
          }
    return false;
  }
};

TEST_F(PlayReach, EveryPlacementOfTheLayoutCanBeReached) {
  const Placement placements[] = {
      {8.7f, -2.0f, -2.0f},  // the second stage of a fresh layout
      {5.0f, 7.5f, -2.0f},   // near and far below
      {10.0f, 7.5f, -2.0f},  // far and far below
      {7.5f, 2.75f, 2.75f},  // the middle
      {5.0f, -2.0f, 7.5f},   // near and far above
      {10.0f, -2.0f, 7.5f},  // far and far above
  };
  for (Placement p : placements) {
    Attempt found{};
    const bool reached = Search(p, found);
    if (reached)
      std::printf(
          "[ reach    ] %.1f ahead, %+.1f high: landed with %d pumps (released after %d frames), strength %.1f "
          "released after %d frames\n",
          p.ahead, p.toY - p.fromY, found.pumps, found.pumpDelay, found.strength, found.delay);
    else
      std::printf("[ reach    ] %.1f ahead, %+.1f high: not reached; the character rose at most %.2f above its stage\n",
                  p.ahead, p.toY - p.fromY, best_);
    EXPECT_TRUE(reached) << p.ahead << " ahead, " << (p.toY - p.fromY) << " high";
  }
}

}  // namespace
