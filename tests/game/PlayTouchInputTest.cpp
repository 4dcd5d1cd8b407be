/*
 * Checks how a press point and the current pointer become a touch angle, a guide arrow angle and a
 * slide strength, and how clicks and keys show up frame by frame. Each test builds its own
 * PlayWorldScene, feeds its input, then queries the controls directly. The pointer has to be set
 * before a query, because the angles are measured to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PlayWorldScene.h"

using engine::Vector2;
using play_test::PlayWorldScene;

namespace {

constexpr Vector2 kPress{500.0f, 800.0f};

Vector2 Tilted(float degrees) { return play_test::Tilted(kPress, degrees); }

struct Drag {
  std::string what;
  Vector2 pointer;
  // Degrees at the press point: 0 with the pointer straight left, 90 straight down, negative
  // above.
  float touchAngle;
  // The touch angle minus 90, clamped to -50..0: 45 gives -45, while 135 gives 45 and is cut to 0.
  float guideAngle;
  // The guide angle over -50, so -45 gives 0.9; below 0.1 it drops to 0, as 4.8 degrees (0.096)
  // does.
  float strength;
};

TEST(PlayTouchInput, DragsGiveTheirAngleAndStrength) {
  // A pointer less than 50 px away on both axes counts as a tap and reads as 90, straight down.
  // Reaching 50 px on one axis is enough to leave that buffer.
  const Drag drags[] = {
      {"tap", {530.0f, 770.0f}, 90.0f, 0.0f, 0.0f},
      {"tap at 49 px on both axes", {451.0f, 751.0f}, 90.0f, 0.0f, 0.0f},
      {"50 px down and left leaves the buffer", {450.0f, 750.0f}, 45.0f, -45.0f, 0.9f},
      {"50 px left is outside on one axis", {450.0f, 770.0f}, 30.963757f, -50.0f, 1.0f},
      {"50 px down is outside on one axis", {470.0f, 750.0f}, 59.036243f, -30.963757f, 0.6192751f},
      {"100 px down and 100 px left", {400.0f, 700.0f}, 45.0f, -45.0f, 0.9f},
      {"half tilt", Tilted(25.0f), 65.0f, -25.0f, 0.5f},
      {"full tilt", Tilted(50.0f), 40.0f, -50.0f, 1.0f},
      {"beyond full tilt", Tilted(70.0f), 20.0f, -50.0f, 1.0f},
      {"straight left", {300.0f, 800.0f}, 0.0f, -50.0f, 1.0f},
      {"up and left", {300.0f, 1000.0f}, -45.0f, -50.0f, 1.0f},
      {"straight up", {500.0f, 1000.0f}, -90.0f, -50.0f, 1.0f},
      {"up and right", {700.0f, 1000.0f}, -135.0f, -50.0f, 1.0f},
      {"straight down", {500.0f, 600.0f}, 90.0f, 0.0f, 0.0f},
      {"down and right", {700.0f, 600.0f}, 135.0f, 0.0f, 0.0f},
      {"straight right", {700.0f, 800.0f}, 180.0f, 0.0f, 0.0f},
      {"tilt of 4.8 degrees", Tilted(4.8f), 85.2f, -4.8f, 0.0f},
      {"tilt of 5.2 degrees", Tilted(5.2f), 84.8f, -5.2f, 0.104f},
  };
  PlayWorldScene w;
  for (const Drag& d : drags) {
    SCOPED_TRACE(d.what);
    w.PointAt(d.pointer);
    EXPECT_NEAR(w.control->GetTouchAngle(kPress, {}), d.touchAngle, 1e-3f);
    EXPECT_NEAR(w.anim->GetArrowGuideAngle(kPress, {}), d.guideAngle, 1e-3f);
    EXPECT_NEAR(w.control->SwipeRightGetDist(kPress, {}), d.strength, 1e-4f);
  }
}

TEST(PlayTouchInput, AngleIsMeasuredToTheCurrentPointerNotTheGivenRelease) {
  PlayWorldScene w;
  w.PointAt({400.0f, 700.0f});
  // The release passed here lies straight down and would give 0; 0.9 comes from the pointer, down
  // and left.
  EXPECT_NEAR(w.control->SwipeRightGetDist(kPress, {500.0f, 600.0f}), 0.9f, 1e-4f);
}

TEST(PlayTouchInput, TutorialForcesAJumpFirstAndAFullSlideInStepSix) {
  struct Case {
    int step;
    Vector2 pointer;
    float strength;
  };
  PlayWorldScene w;
  w.settings->isEnableInGameTutorial = true;
  // Steps 1 and 2 suppress the slide whatever the tilt here, 3 and 5 measure it normally, and 6
  // gives full strength even for a tap.
  for (Case c : {Case{1, Tilted(50.0f), 0.0f}, Case{2, Tilted(25.0f), 0.0f}, Case{3, Tilted(25.0f), 0.5f},
                 Case{5, Tilted(25.0f), 0.5f}, Case{6, {530.0f, 770.0f}, 1.0f}, Case{6, {500.0f, 600.0f}, 1.0f},
                 Case{7, {530.0f, 770.0f}, 0.0f}}) {
    w.settings->gameTutorialStage = static_cast<game::TutorialStep>(c.step);
    w.PointAt(c.pointer);
    EXPECT_NEAR(w.control->SwipeRightGetDist(kPress, {}), c.strength, 1e-4f) << "step " << c.step;
  }
  w.settings->gameTutorialStage = game::TutorialStep::LetGoToSlide;
  // The pointer is still at the last case's tap, which would otherwise read as 90.
  EXPECT_EQ(w.control->GetTouchAngle(kPress, {}), -50.0f);
}

TEST(PlayTouchInput, PointerAndKeysOfThisFrame) {
  PlayWorldScene w;
  w.input->PointerDown({12.0f, 34.0f});
  w.input->Key("Space");
  w.input->InputPhase();
  EXPECT_EQ(w.control->GetMousePosX(), 12.0f);
  EXPECT_EQ(w.control->GetMousePosY(), 34.0f);
  EXPECT_TRUE(w.control->Clicked());
  EXPECT_FALSE(w.control->Released());
  EXPECT_TRUE(w.control->Pressed("Space"));
  EXPECT_FALSE(w.control->Pressed("Escape"));
  EXPECT_THROW(w.control->Pressed("NotAKey"), std::invalid_argument);
  w.input->PointerUp({12.0f, 34.0f});
  // Clicked holds for one input phase only, so this second phase clears it as the release arrives.
  w.input->InputPhase();
  EXPECT_FALSE(w.control->Clicked());
  EXPECT_TRUE(w.control->Released());
}

}  // namespace
