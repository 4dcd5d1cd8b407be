/*
 * Checks the audio manager through the play counts, pitch and playing state of the scene's
 * sources. Tests trigger sounds, let frames pass while a clip runs or ends, and look at whether a
 * repeat was dropped or restarted. The fixture starts the scene before each test, while the
 * start-up test builds its own scenes because the saved switches must be written before Start.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PresentationScene.h"

namespace {

using presentation_test::PresentationScene;

class PresentationAudio : public ::testing::Test {
 protected:
  void SetUp() override { s.Start(); }
  // Lets the clip of every playing source run out (the sources keep unscaled time).
  void LetSoundsEnd() { s.Frames(static_cast<int>(PresentationScene::kClipSeconds * 60.0) + 2); }
  PresentationScene s;
};

TEST_F(PresentationAudio, OneSplashAtATime) {
  s.audio->WaterSplash();
  s.audio->WaterSplash();
  // The splash is still sounding after these frames, so the third request is dropped as well.
  s.Frames(10);
  s.audio->WaterSplash();
  EXPECT_EQ(s.PlayCount("WaterSplashes"), 1) << "splashes during a splash are dropped, not queued";
  // Steps two frames past the clip's length, so that rounding cannot leave the source playing.
  LetSoundsEnd();
  s.audio->WaterSplash();
  EXPECT_EQ(s.PlayCount("WaterSplashes"), 2);
}

TEST_F(PresentationAudio, CollissionIsDroppedWhilePlayingButFixedSoundsRestart) {
  struct Case {
    std::function<void(game::AudioManager&)> play;
    std::string group;
    std::string source;
    // 1 means that the second request was dropped because the sound was still playing, 2 that it
    // started the sound again.
    int countAfterTwo;
  };
  const std::vector<Case> cases = {
      {[](game::AudioManager& a) { a.PlatformCollission(); }, "Platform", "Collission", 1},
      {[](game::AudioManager& a) { a.EarnedScore(); }, "Score", "Earned", 2},
      {[](game::AudioManager& a) { a.BrokenSlingShot(); }, "Slingshot", "Broken", 2},
      {[](game::AudioManager& a) { a.BuyUpgrades(); }, "Upgrades", "Buy", 2},
      {[](game::AudioManager& a) { a.ButtonClick(); }, "Button", "Click", 2},
  };
  for (const Case& c : cases) {
    c.play(*s.audio);
    s.Frames(3);
    EXPECT_TRUE(s.Sound(c.group, c.source)->IsPlaying()) << c.source;
    c.play(*s.audio);
    EXPECT_EQ(s.Sound(c.group, c.source)->PlayCount(), c.countAfterTwo) << c.source;
  }
  LetSoundsEnd();
  s.audio->PlatformCollission();
  EXPECT_EQ(s.Sound("Platform", "Collission")->PlayCount(), 2) << "a finished thud plays again";
}

// Pitch is 0.95 + 0.05 * chain with a ceiling of 1.5. Chain 5 gives 1.2, chain 11 just reaches
// 1.5, and chain 20 would give 1.95 but is capped. A negative chain simply goes lower: -3 gives
// 0.8.
TEST_F(PresentationAudio, CommentPitchRisesWithTheChainUpToOnePointFive) {
  const std::vector<std::pair<int, float>> cases = {{0, 0.95f},  {1, 1.0f},  {2, 1.05f}, {5, 1.2f},
                                                    {10, 1.45f}, {11, 1.5f}, {20, 1.5f}, {-3, 0.8f}};
  int plays = 0;
  for (const auto& [chain, pitch] : cases) {
    s.audio->ShowComment(chain);
    EXPECT_FLOAT_EQ(s.Sound("Score", "Comment")->Pitch(), pitch) << "chain " << chain;
    // No frames pass between calls, so the rising count shows that a comment restarts even while
    // the last one sounds.
    EXPECT_EQ(s.Sound("Score", "Comment")->PlayCount(), ++plays);
  }
}

TEST_F(PresentationAudio, JumpAndLeapPlayARandomVariantOfTheirGroup) {
  std::map<std::string, int> counts;
  for (int i = 0; i < 60; ++i) {
    s.audio->Jump();
    s.audio->Leap();
  }
  for (const auto& [group, names] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"Jumps", {"Jump1", "Jump2", "Jump3"}}, {"Wees", {"Wee1", "Wee2"}}}) {
    // The group total equals the number of calls, so each call plays exactly one variant. Sixty
    // calls make it very unlikely that a random choice misses one.
    EXPECT_EQ(s.PlayCount(group), 60) << group;
    for (const std::string& name : names) EXPECT_GT(s.Sound(group, name)->PlayCount(), 0) << name;
  }
}

TEST_F(PresentationAudio, TogglesSwitchTheGroupsAndSilenceTheirSources) {
  s.audio->ToggleSound(false);
  EXPECT_FALSE(s.assets->trans_audioFX->gameObject().ActiveSelf());
  EXPECT_TRUE(s.assets->trans_audioBG->gameObject().ActiveSelf());
  // Both sounds are requested while their group is switched off, so neither may start.
  s.audio->ButtonClick();
  s.audio->WaterSplash();
  EXPECT_FALSE(s.Sound("Button", "Click")->IsPlaying());
  EXPECT_FALSE(s.Sound("WaterSplashes", "Splash1")->IsPlaying());
  s.audio->ToggleSound(true);
  s.audio->WaterSplash();
  // The total is 1, so the request made while switched off was not counted either.
  EXPECT_EQ(s.PlayCount("WaterSplashes"), 1) << "a silent splash does not hold back the next one";

  s.audio->ToggleMusic(false);
  EXPECT_FALSE(s.assets->trans_audioBG->gameObject().ActiveSelf());
  s.audio->ToggleMusic(true);
  EXPECT_TRUE(s.assets->trans_audioBG->gameObject().ActiveSelf());
}

// Start reads the saved switches, so each case needs a new scene with its data written first. The
// four combinations show that sound and music are switched independently.
TEST(PresentationAudioStart, SavedSwitchesApplyAtStartUp) {
  struct Case {
    int sounds;
    int music;
  };
  for (const Case& c : {Case{1, 1}, Case{0, 1}, Case{1, 0}, Case{0, 0}}) {
    SCOPED_TRACE(testing::Message() << "isSoundsOn " << c.sounds << " isMusicOn " << c.music);
    PresentationScene s;
    s.data->Data.isSoundsOn = c.sounds;
    s.data->Data.isMusicOn = c.music;
    s.Start();
    EXPECT_EQ(s.assets->trans_audioFX->gameObject().ActiveSelf(), c.sounds == 1);
    EXPECT_EQ(s.assets->trans_audioBG->gameObject().ActiveSelf(), c.music == 1);
  }
}

}  // namespace
