#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameFixture.h"
#include "engine/loop/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameSettings.h"
#include "game/play/Gameplay.h"
#include "game/scoring/ScoreManager.h"

namespace {

// The in-game tutorial of a first launch, played through the pointer on the real scene.
class PlayTutorial : public testing_support::GameFixture {
 protected:
  static constexpr float kX = 270.0f;
  static constexpr float kY = 600.0f;

  int StepNumber() { return static_cast<int>(Game().settings->gameTutorialStage); }
  std::string Panels() {
    return std::string{Visible("inst_Step1") ? '1' : '-', Visible("inst_Step2") ? '2' : '-',
                       Visible("inst_Step3") ? '3' : '-'};
  }
  bool Paused() { return engine::Time::TimeScale() == 0.0f; }
  // The finger moved back along a line tilted this many degrees from straight down, towards the left.
  void DragTo(float tiltDegrees) {
    const float r = tiltDegrees * 0.017453292f;
    Move(kX - 250.0f * std::sin(r), kY - 250.0f * std::cos(r));
  }
};

TEST_F(PlayTutorial, SevenStepsDrivenByTheFinger) {
  Boot();
  Step();
  ASSERT_TRUE(Game().settings->isEnableInGameTutorial) << "a first launch runs the tutorial";
  ASSERT_TRUE(Click("btn_HomePlay"));
  EXPECT_EQ(StepNumber(), 1);
  EXPECT_EQ(Panels(), "1--");
  EXPECT_TRUE(Paused());

  // Step 1: the finger resumes the game; lifting it pauses again.
  Press(kX, kY);
  EXPECT_EQ(Panels(), "---");
  EXPECT_FALSE(Paused());
  Release(kX, kY);
  EXPECT_EQ(Panels(), "1--");
  EXPECT_TRUE(Paused());
  // Held down, the rise out of the rubber pauses on panel 2.
  Press(kX, kY);
  DragTo(30.0f);  // any drag is a straight jump in the first steps
  ASSERT_TRUE(StepUntil([&] { return StepNumber() == 2; }, 600)) << "the character never rose faster than 6.5";
  EXPECT_EQ(Panels(), "-2-");
  EXPECT_TRUE(Paused());

  // Step 2: the release jumps straight up and the game goes on.
  Release(kX - 100.0f, kY - 200.0f);
  EXPECT_EQ(Game().play->jumpCount, 1);
  EXPECT_FALSE(Game().play->moved);
  EXPECT_EQ(StepNumber(), 3);
  EXPECT_EQ(Panels(), "---");
  EXPECT_FALSE(Paused());

  // Step 3 lasts until the fall; step 4 waits, paused, for the full tilt with the finger down.
  ASSERT_TRUE(StepUntil([&] { return StepNumber() == 4; }, 300));
  EXPECT_EQ(Panels(), "--3");
  EXPECT_TRUE(Paused());
  Press(kX, kY);
  EXPECT_TRUE(Visible(Game().nme_GamePlayGuideTutorial));
  DragTo(30.0f);
  EXPECT_EQ(StepNumber(), 4);
  EXPECT_TRUE(Paused());
  DragTo(60.0f);
  EXPECT_EQ(StepNumber(), 5);
  EXPECT_EQ(Panels(), "---");
  EXPECT_FALSE(Paused());

  // Step 5: losing the tilt goes back to step 4; holding it through a fast rise pauses on panel 2.
  DragTo(20.0f);
  EXPECT_EQ(StepNumber(), 4);
  EXPECT_TRUE(Paused());
  DragTo(60.0f);
  EXPECT_EQ(StepNumber(), 5);
  ASSERT_TRUE(StepUntil([&] { return StepNumber() == 6; }, 900)) << "the character never rose faster than 6.5";
  EXPECT_EQ(Panels(), "-2-");
  EXPECT_TRUE(Paused());

  // Step 6: the release slides at full strength whatever the drag.
  Release(kX, kY - 250.0f);
  EXPECT_TRUE(Game().play->moved);
  EXPECT_EQ(Game().play->jumpCount, 2);
  EXPECT_EQ(StepNumber(), 7);
  EXPECT_EQ(Panels(), "---");
  EXPECT_FALSE(Paused());

  // Step 7: releases do nothing until the first point.
  Tap(kX, kY);
  EXPECT_EQ(Game().play->jumpCount, 2);
  EXPECT_EQ(StepNumber(), 7);
}

// The lesson followed to the letter from a first launch, whatever the moment Play is pressed: hold, let
// go at the pause of step 2, at the pause of step 4 press and lean the arrow into the counted tilt and
// hold, let go at the pause of step 6. The slide lands in the second stage and ends the tutorial.
class PlayTutorialLesson : public PlayTutorial, public ::testing::WithParamInterface<int> {};

TEST_P(PlayTutorialLesson, FollowedByItsPanelsTheSlideLandsInTheSecondStage) {
  const int seed = GetParam();
  Boot(static_cast<std::uint32_t>(seed));
  EXPECT_EQ(Game().settings->firstCharPos, (engine::Vector3{0.0f, 2.0f, 0.0f})) << "the settings' own start";
  Step(10 + 7 * seed);  // a first-time player looks at the home page for a while
  ASSERT_TRUE(Click("btn_HomePlay"));
  ASSERT_EQ(Panels(), "1--");
  Press(kX, kY);
  ASSERT_TRUE(StepUntil([&] { return Panels() == "-2-"; }, 600));
  Release(kX, kY);
  ASSERT_TRUE(StepUntil([&] { return Panels() == "--3"; }, 600));
  Press(kX, kY);
  DragTo(49.5f);  // a guide angle of -49.5, inside the one degree the lesson counts
  ASSERT_EQ(StepNumber(), 5);
  ASSERT_TRUE(StepUntil([&] { return Panels() == "-2-"; }, 600));
  ASSERT_EQ(StepNumber(), 6);
  Release(kX, kY);
  ASSERT_TRUE(StepUntil([&] { return Game().score->score > 0 || Game().play->isGameOver; }, 600));
  EXPECT_EQ(Game().currentStage->gameObject().Name(), "Stage2");
  EXPECT_EQ(Game().score->score, 1);
  EXPECT_EQ(Saved("isTutorOn"), 0);
  EXPECT_FALSE(Game().settings->isEnableInGameTutorial);
  // The new rubber keeps the character: the game goes on.
  StepSeconds(5.0);
  EXPECT_FALSE(Game().play->isGameOver);
  EXPECT_EQ(Game().currentStage->gameObject().Name(), "Stage2");
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayTutorialLesson, ::testing::Range(1, 21));

}  // namespace
