#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/core/GameSettings.h"
#include "game/presentation/ResolutionScaler.h"
#include "game/scoring/ScoreManager.h"

namespace {

// The presentation on the real scene "Main", played through the pointer and the buttons.
class PresentationOnMain : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Boot();
    Game().settings->isEnableInGameTutorial = false;  // a first launch would start the tutorial
    Step(10);
  }

  engine::FramingTransposer& Framing() {
    return *Object(Game().nme_Viewrig)->GetComponent<engine::FramingTransposer>();
  }
  engine::Text& Label(const std::string& name) { return *Object(name)->GetComponent<engine::Text>(); }

  void StartPlaying() {
    ASSERT_TRUE(Click("btn_HomePlay"));
    Step(60);
  }
  // A full slide from rest: drag down and to the left past the maximum tilt, then let go.
  void FullSlide() {
    Press(270, 480);
    Move(120, 400);
    Step(5);
    Release(120, 400);
  }
};

TEST_F(PresentationOnMain, CamerasShowFifteenPointThreeSixUnitsAcrossOnEitherOrientation) {
  engine::VirtualCamera& vcam = *Object(Game().nme_Viewrig)->GetComponent<engine::VirtualCamera>();
  EXPECT_FLOAT_EQ(engine::Camera::Main()->orthographicSize, 13.653333f);
  EXPECT_FLOAT_EQ(vcam.lensOrthographicSize, 13.653333f);

  Engine().SetScreenSize(1920, 1080);
  Game().resolution->AdjustScreenResolution();
  Step();
  EXPECT_FLOAT_EQ(engine::Camera::Main()->orthographicSize, 4.32f);
  EXPECT_FLOAT_EQ(vcam.lensOrthographicSize, 4.32f);
}

TEST_F(PresentationOnMain, PlayCollapsesTheDeadZoneInOnePointTwoFiveSeconds) {
  const float authored = Framing().deadZoneHeight;
  ASSERT_GT(authored, 0.0f);
  Step(120);
  EXPECT_EQ(Framing().deadZoneHeight, authored) << "untouched on the home page";
  ASSERT_TRUE(Click("btn_HomePlay"));
  StepScaled(1.0);
  EXPECT_GT(Framing().deadZoneHeight, 0.0f);
  EXPECT_LT(Framing().deadZoneHeight, authored);
  StepScaled(0.3);
  EXPECT_EQ(Framing().deadZoneHeight, 0.0f);
}

TEST_F(PresentationOnMain, TheTapPromptBlinksBetweenItsOpacities) {
  engine::Text& prompt = Label("txt_TapToPlay");
  float low = 1.0f, high = 0.0f;
  for (int i = 0; i < 120; ++i) {
    Step();
    low = std::min(low, prompt.color.a);
    high = std::max(high, prompt.color.a);
  }
  EXPECT_LT(low, 0.13f);
  EXPECT_GE(low, 0.08f);
  EXPECT_GT(high, 0.87f);
  EXPECT_LT(high, 0.9f);
}

TEST_F(PresentationOnMain, ALandingFlashesItsCommentsOnePairAtATimeWithOneSound) {
  StartPlaying();
  const engine::AudioSource& sound =
      *Scene().FindPath("AudioManager/Effects/Score/Comment")->GetComponent<engine::AudioSource>();
  const int soundsBefore = sound.PlayCount();
  const float dampingBefore = Framing().horizontalDamping;
  FullSlide();
  ASSERT_TRUE(StepUntil([&] { return Game().score->score == 1; }, 240)) << "the full slide lands";
  EXPECT_LT(Framing().horizontalDamping, dampingBefore) << "the slide faded the follow damping out";

  const std::vector<std::string> labels = {"txt_skipped", "txt_perfect", "txt_combo"};
  std::vector<int> shown;
  for (int f = 0; f < 60 * 5; ++f) {
    Step();
    int visible = -1;
    for (int i = 0; i < 3; ++i) {
      if (Label(labels[static_cast<std::size_t>(i)]).color.a > 0.0f) {
        EXPECT_EQ(visible, -1) << "two comments on screen at frame " << f;
        visible = i;
      }
    }
    shown.push_back(visible);
  }
  // This landing is perfect and a single-jump combo: "Perfect x1!" then "Combo x1!".
  const auto perfect = std::find(shown.begin(), shown.end(), 1);
  const auto combo = std::find(shown.begin(), shown.end(), 2);
  ASSERT_NE(perfect, shown.end());
  ASSERT_NE(combo, shown.end());
  EXPECT_LT(perfect, combo);
  EXPECT_NEAR(std::count(shown.begin(), shown.end(), 1) / 60.0, 1.1 / 1.2, 0.06) << "1.1 s of game time at speed 1.2";
  EXPECT_NEAR(std::count(shown.begin(), shown.end(), 2) / 60.0, 1.1 / 1.2, 0.06);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 0), 0) << "no stage was skipped";
  EXPECT_EQ(sound.PlayCount() - soundsBefore, 1) << "one comment sound per landing";
  EXPECT_EQ(Label("txt_perfect").GetText(), "");
  EXPECT_EQ(Framing().horizontalDamping, 3.0f) << "the landing faded the damping back in";
}

}  // namespace
