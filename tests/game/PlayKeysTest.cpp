// The real scene played and navigated with the keyboard alone.
#include <gtest/gtest.h>

#include <string>

#include "PlayDriver.h"
#include "engine/loop/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameSettings.h"
#include "game/play/Gameplay.h"

namespace {

class PlayKeys : public testing_support::PlayDriver {
 protected:
  void KeyDown(const std::string& key) {
    Input().KeyDown(key);
    Step();
  }
  void KeyUp(const std::string& key) {
    Input().KeyUp(key);
    Step();
  }
  void Key(const std::string& key) {
    Input().Key(key);
    Step();
  }
  // Holds a tilt key for this many frames while the finger is down.
  void Lean(const std::string& key, int frames) {
    Input().KeyDown(key);
    Step(frames);
    KeyUp(key);
  }
  std::string Focused() {
    const engine::Button* b = Engine().GetSubsystem<engine::UiSystem>()->Focus().Current();
    return b ? b->gameObject().Name() : "none";
  }
  int TutorialStep() { return static_cast<int>(Game().settings->gameTutorialStage); }
  bool Paused() { return engine::Time::TimeScale() == 0.0f; }
};

// A first launch: the tutorial's steps by keys, the held full tilt included, to its first point.
TEST_F(PlayKeys, TheTutorialIsPlayedWithSpaceAndTheArrows) {
  Boot();
  Step();
  ASSERT_TRUE(Game().settings->isEnableInGameTutorial);
  ASSERT_EQ(Focused(), "btn_HomePlay");
  Key("Return");
  ASSERT_EQ(VisiblePage(), "GamePlay");
  ASSERT_EQ(TutorialStep(), 1);
  KeyDown("Space");
  EXPECT_FALSE(Paused()) << "the held finger resumes the first step";
  EXPECT_TRUE(Visible(Game().nme_GamePlayGuide)) << "the guide arrow shows as for the mouse";
  ASSERT_TRUE(StepUntil([&] { return TutorialStep() == 2; }, 600));
  KeyUp("Space");
  EXPECT_EQ(Game().play->jumpCount, 1);
  ASSERT_TRUE(StepUntil([&] { return TutorialStep() == 4; }, 300));
  ASSERT_TRUE(Paused());
  // Step 4 waits, paused, for the full tilt: the keys swing in real time, so they get there.
  KeyDown("Space");
  Lean("RightArrow", 20);
  EXPECT_EQ(TutorialStep(), 4) << "not yet the full tilt";
  Lean("RightArrow", 12);
  EXPECT_EQ(TutorialStep(), 5);
  EXPECT_FALSE(Paused());
  ASSERT_TRUE(StepUntil([&] { return TutorialStep() == 6; }, 900));
  KeyUp("Space");
  EXPECT_TRUE(Game().play->moved);
  EXPECT_EQ(Game().play->jumpCount, 2);
  EXPECT_EQ(TutorialStep(), 7);
  EXPECT_FALSE(Paused());
  ASSERT_TRUE(StepUntil([&] { return Score() == 1; }, 600)) << "the tutorial's slide lands";
  EXPECT_FALSE(Game().settings->isEnableInGameTutorial) << "the first point ends the tutorial";
}

// A slide by keys is the slide of the mouse drag at the same tilt: three frames of Right give the
// weakest slide (0.1), thirty the full one.
TEST_F(PlayKeys, AHeldTiltKeyGivesTheSlideOfTheDragItStandsFor) {
  struct Case {
    int frames;
    float strength;
  };
  for (const Case& c : {Case{3, 0.1f}, Case{15, 0.5f}, Case{24, 0.8f}, Case{30, 1.0f}}) {
    SCOPED_TRACE(c.frames);
    // Both let go in the same frame: pressed, held for the frames, released.
    ASSERT_TRUE(StartGame());
    PressForSlide();
    Step(c.frames);
    ReleaseSlide(c.strength);
    Step();
    const engine::Vector2 byMouse = CharacterVelocity();
    ASSERT_TRUE(Game().play->moved);

    ASSERT_TRUE(StartGame());
    KeyDown("Space");
    // The tilt grows in each frame the key is held.
    Input().KeyDown("RightArrow");
    Step(c.frames);
    Input().KeyUp("RightArrow");
    KeyUp("Space");
    Step();
    ASSERT_TRUE(Game().play->moved);
    EXPECT_NEAR(CharacterVelocity().x, byMouse.x, 0.01f);
    EXPECT_NEAR(CharacterVelocity().y, byMouse.y, 0.01f);
  }
}

// Every page but the play field has a focused button, and Escape leaves the pages that have a way back.
TEST_F(PlayKeys, EveryMenuPageHasAFocusAndEscapeGoesBack) {
  Boot();
  Game().settings->isEnableInGameTutorial = false;
  Step();
  struct Visit {
    std::vector<std::string> keys;  // from the home page's first focus
    const char* page;
    const char* focus;
  };
  const Visit visits[] = {
      // The first buy button, though nothing is affordable on a first launch (a press refuses).
      {{"DownArrow", "DownArrow", "Return"}, "Upgrades", "btn_UpgradeItem"},
      {{"DownArrow", "DownArrow", "RightArrow", "Return"}, "Statistics", "btn_StatisticsBack"},
      {{"DownArrow", "DownArrow", "DownArrow", "Return"}, "Settings", "btn_Sounds"},
  };
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.page);
    EXPECT_EQ(Focused(), "btn_HomePlay");
    for (const std::string& key : v.keys) Key(key);
    EXPECT_EQ(VisiblePage(), v.page);
    EXPECT_EQ(Focused(), v.focus);
    Key("Escape");
    EXPECT_EQ(VisiblePage(), "Home");
  }
  Key("Return");
  ASSERT_EQ(VisiblePage(), "GamePlay");
  EXPECT_EQ(Focused(), "none") << "the keys are the finger here";
  Key("Escape");
  EXPECT_EQ(VisiblePage(), "Pause");
  EXPECT_EQ(Focused(), "btn_PauseResume");
  Key("DownArrow");
  EXPECT_EQ(Focused(), "btn_PauseRestart");
  Key("Escape");
  EXPECT_EQ(VisiblePage(), "GamePlay");
}

}  // namespace
