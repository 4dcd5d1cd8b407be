// What the play page tells a player about the moves, on the real scene through the pointer: the lit
// guide arrow, the signs for a release that does nothing and for a full lean that falls short, the
// lesson's move said again until it is learnt, the rubber's jumps left, the continue offer's time left
// and the music held while the game is paused or in the background.
#include <gtest/gtest.h>

#include <string>

#include "PlayDriver.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/Device.h"
#include "engine/loop/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameAssets.h"
#include "game/menus/ConsolePages.h"
#include "game/persistence/GameData.h"
#include "game/persistence/LessonProgress.h"
#include "game/play/CoachingHint.h"
#include "game/play/ReleaseCue.h"
#include "game/play/RubberWearSign.h"
#include "game/presentation/Anim_OfferTimer.h"

namespace {

using game::CoachingHint;
using game::ReleaseCue;
using game::RubberWearSign;

class PlayCoaching : public testing_support::PlayDriver {
 protected:
  // The text a sign shows, "" while it is hidden.
  std::string Sign(const std::string& name) {
    engine::GameObject* go = Object(name);
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text && text->Enabled() && go->ActiveInHierarchy() ? text->GetText() : "";
  }
  bool ArrowLit() {
    auto* cue = Object("Coaching")->GetComponent<ReleaseCue>();
    return Game().go_Guide->GetComponent<engine::SpriteRenderer>()->sprite == cue->litArrow;
  }
  // A tap, then a few frames of the rise it throws, where a release does nothing.
  void RiseFromAJump() {
    TapJump();
    ASSERT_TRUE(StepUntil([&] { return HeightInStage() > 1.0f; }, 120)) << "the jump never rose";
    ASSERT_GT(CharacterVelocity().y, 0.0f);
    ASSERT_FALSE(CanAct());
  }
};

TEST_F(PlayCoaching, TheArrowIsLitExactlyWhileAReleaseWouldThrow) {
  ASSERT_TRUE(StartGame());
  PressForSlide();
  EXPECT_TRUE(CanAct());
  EXPECT_TRUE(ArrowLit()) << "at rest a release throws";
  Release(kPressX, kPressY);
  ASSERT_TRUE(StepUntil([&] { return HeightInStage() > 1.0f; }, 120));
  ASSERT_GT(CharacterVelocity().y, 0.0f);
  PressForSlide();
  EXPECT_FALSE(ArrowLit()) << "rising from the jump a release does nothing";
  ASSERT_TRUE(StepUntil([&] { return CanAct(); }, 300)) << "the character never came back";
  EXPECT_TRUE(ArrowLit()) << "back in the rubber";
}

TEST_F(PlayCoaching, ALeaningReleaseThatDoesNothingSaysWhyAndAStraightOneDoesNot) {
  ASSERT_TRUE(StartGame());
  RiseFromAJump();
  Tap(kPressX, kPressY);
  EXPECT_EQ(Sign("txt_ReleaseSign"), "") << "a tap in the air leans nothing";
  PressForSlide();
  ReleaseSlide(0.6f);
  EXPECT_FALSE(Game().play->moved);
  EXPECT_EQ(Sign("txt_ReleaseSign"), ReleaseCue::kLetGoWhileRising);
  StepSeconds(ReleaseCue::kSignSeconds + 0.1);
  EXPECT_EQ(Sign("txt_ReleaseSign"), "") << "the sign goes after a while";
}

TEST_F(PlayCoaching, OnlyAFullLeanThatFallsShortGetsItsSign) {
  struct Case {
    float strength;
    float nextDx;
    bool sign;
  };
  // A slingshot far out of a slide's reach from rest; the weak slide is short too, but was no full lean.
  for (const Case& c : {Case{1.0f, 14.0f, true}, Case{0.3f, 14.0f, false}}) {
    SCOPED_TRACE(c.strength);
    testing_support::PlayLayout layout;
    layout.nextDx = c.nextDx;
    ASSERT_TRUE(StartGame(layout));
    PressForSlide();
    ASSERT_TRUE(SlideAfter(0, c.strength));
    ASSERT_TRUE(StepUntil([&] { return Game().play->isGameOver; }, 600));
    Step();
    EXPECT_EQ(Sign("txt_ReleaseSign"), c.sign ? ReleaseCue::kFellShort : "");
  }
}

TEST_F(PlayCoaching, TheHintShowsAtRestGoesWithTheFingerAndEndsAfterThreeLandingsOfTheirOwn) {
  ASSERT_TRUE(StartGame());
  ASSERT_TRUE(StepUntil([&] { return Sign("txt_CoachingHint") == CoachingHint::kHint; }, 300));
  PressForSlide();
  EXPECT_EQ(Sign("txt_CoachingHint"), "");
  Release(kPressX, kPressY);
  // Three points scored outside the lesson: the landings of the player's own, counted in the store.
  auto* hint = Object("Coaching")->GetComponent<CoachingHint>();
  for (int landing = 1; landing <= game::LessonProgress::kLandingsToLearn; ++landing) {
    Game().score->score += 1;
    Step();
    EXPECT_EQ(hint->Progress().OwnLandings(), landing);
  }
  EXPECT_EQ(engine::KeyValueStore::Default().GetString(game::LessonProgress::kStoreKey), "3");
  EXPECT_FALSE(StepUntil([&] { return Sign("txt_CoachingHint") != ""; }, 600)) << "learnt, never shown again";
}

TEST_F(PlayCoaching, WhatTheStoreRemembersDecidesWhetherTheHintShowsAtTheNextLaunch) {
  struct Case {
    const char* stored;
    int best;
    bool shows;
  };
  for (const Case& c : {Case{"", 0, true}, Case{"2", 0, true}, Case{"x3", 0, true}, Case{"3", 0, false},
                        Case{"", CoachingHint::kLearntBest, false}}) {
    SCOPED_TRACE(std::string("stored '") + c.stored + "', best " + std::to_string(c.best));
    GameFixture::TearDown();
    engine::KeyValueStore store;
    engine::KeyValueStore::SetDefault(&store);
    if (*c.stored) store.SetString(game::LessonProgress::kStoreKey, c.stored);
    Boot();
    Game().data->SetInt("isTutorOn", 0);
    Game().data->SetInt("HighScore", c.best);
    Game().settings->isEnableInGameTutorial = false;
    ASSERT_TRUE(Click("btn_HomePlay"));
    EXPECT_EQ(StepUntil([&] { return Sign("txt_CoachingHint") != ""; }, 600), c.shows);
    GameFixture::TearDown();
    GameFixture::SetUp();
  }
}

TEST(RubberWearReading, ADotForEachJumpLeftAndASignAtTheLastOnes) {
  struct Case {
    int made;
    float maxJumps;
    std::string reading;
  };
  const std::string dot = "\u25CF", ring = "\u25CB";
  auto row = [&](int left, int used) {
    std::string r;
    for (int i = 0; i < left; ++i) r += dot;
    for (int i = 0; i < used; ++i) r += ring;
    return r;
  };
  for (const Case& c : {Case{0, 8.0f, ""}, Case{1, 8.0f, row(7, 1)}, Case{6, 8.0f, row(2, 6)},
                        Case{7, 8.0f, row(1, 7) + "\n" + RubberWearSign::kLastJump},
                        Case{8, 8.0f, row(0, 8) + "\n" + RubberWearSign::kWornOut},
                        // With an upgrade the allowance is a float: at 9.5 the tenth jump still holds.
                        Case{9, 9.5f, row(1, 9) + "\n" + RubberWearSign::kLastJump}}) {
    SCOPED_TRACE(std::to_string(c.made) + " of " + std::to_string(c.maxJumps));
    EXPECT_EQ(RubberWearSign::Reading(c.made, c.maxJumps), c.reading);
  }
}

TEST_F(PlayCoaching, TheRubberInPlayShowsItsJumpsLeftFromTheFirstJump) {
  ASSERT_TRUE(StartGame());
  EXPECT_EQ(Sign("txt_RubberWear"), "");
  TapJump();
  Step();
  EXPECT_EQ(Sign("txt_RubberWear"), RubberWearSign::Reading(1, Game().settings->maxJumps));
}

TEST_F(PlayCoaching, TheContinueOfferDrainsItsBarWithTheCountdown) {
  Boot();
  Game().page->ShowPage("Continue");
  engine::Time::SetTimeScale(1.0f);
  auto* timer = Object("img_OfferTrack")->GetComponent<game::Anim_OfferTimer>();
  auto* fill = Object("img_OfferLeft")->GetComponent<engine::RectTransform>();
  Game().lbl_ContinueCountdown->SetText("3");
  Step();
  const float full = fill->offsetMax.x - fill->offsetMin.x;
  EXPECT_NEAR(timer->Left(), 3.0f, 0.05f);
  StepScaled(0.5);
  EXPECT_NEAR(timer->Left(), 2.5f, 0.05f);
  Game().lbl_ContinueCountdown->SetText("1");
  StepScaled(1.5);
  EXPECT_EQ(timer->Left(), 0.0f) << "stops where the countdown stops";
  EXPECT_EQ(fill->offsetMax.x - fill->offsetMin.x, 0.0f);
  EXPECT_GT(full, 0.0f);
}

TEST_F(PlayCoaching, TheMusicHoldsWhilePausedAndWhileTheWindowIsInTheBackground) {
  Boot();
  Step();
  auto* music = Object("Music")->GetComponent<engine::AudioSource>();
  ASSERT_TRUE(music->IsPlaying());
  engine::Device::SetFocus(false);
  Step();
  EXPECT_TRUE(music->IsPaused());
  engine::Device::SetFocus(true);
  Step();
  EXPECT_TRUE(music->IsPlaying());
  Game().page->ShowPage("Pause");
  Step();
  EXPECT_TRUE(music->IsPaused());
  Game().page->ShowPage("GamePlay");
  Step();
  EXPECT_TRUE(music->IsPlaying());
}

}  // namespace
