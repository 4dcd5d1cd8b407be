#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/ads/AdBannerStrip.h"
#include "engine/ads/AdMobBanner.h"
#include "engine/ads/AdNetworks.h"
#include "engine/ads/AdOverlay.h"
#include "engine/ads/AppLovin.h"
#include "engine/ads/Chartboost.h"
#include "engine/ads/Vexal.h"
#include "engine/device/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoOffer.h"
#include "game/core/GameSettings.h"
#include "game/menus/CoinBalance.h"
#include "game/menus/ConsoleButtons.h"
#include "game/menus/ConsolePages.h"
#include "game/persistence/GameData.h"
#include "game/play/Gameplay.h"
#include "game/scoring/ScoreManager.h"
#include "game/world/StageGenerator.h"

namespace {

using engine::ads::AdNetworks;
using engine::ads::AdsSettings;

// The ad manager on the real scene with simulated networks set per test: by default every network
// fills at once (after half a second of real time).
class AdsGameTest : public testing_support::GameFixture {
 protected:
  static constexpr int kStart = static_cast<int>(kStartClock);

  void SetUp() override {
    GameFixture::SetUp();
    saved_ = AdsSettings::Defaults();
    Net().SetFill(1.0);
    Net().SetLoadSeconds(0.5f, 0.5f);
  }
  void TearDown() override {
    GameFixture::TearDown();
    AdsSettings::Defaults() = saved_;
    engine::Log::SetEnabled(false);
  }
  // The settings the networks start from (before Boot).
  AdsSettings& Net() { return AdsSettings::Defaults(); }

  // Boots with the tutorial done and lets the first loads end.
  // secondStageDx as SetSecondStage, 0 for the fresh layout.
  void BootPlayed(float secondStageDx = 0.0f) {
    GameFixture::BootPlayed(secondStageDx);
    StepSeconds(1.0);
  }
  game::AdsManager& Ads() { return *Game().ads; }
  AdNetworks& Networks() { return AdNetworks::Current(); }
  engine::ads::AdOverlay& Overlay() { return Networks().Overlay(); }
  std::string Showing() { return Overlay().Showing() ? Overlay().Network() : ""; }
  void CloseAd() { Overlay().Close(Networks().Now()); }
  void WatchAd() { StepSeconds(Networks().Settings().rewardedSeconds + 0.2); }
  void SetClock(double offset) { Engine().clock().SetFixed(kStartClock + offset); }
  // Makes the attempt once its network has the ad, asking the networks to load in the meantime.
  bool ServeSoon(const std::function<bool()>& ready, const std::function<bool()>& attempt) {
    for (int tries = 0; tries < 5; ++tries) {
      if (ready()) return attempt();
      Ads().CacheRewardedVideos();
      StepSeconds(1.0);
    }
    return false;
  }
  // Runs `f` with the game's log switch on and returns what the on-screen logger got.
  std::string Logged(const std::function<void()>& f) {
    engine::Log::SetEnabled(true);
    const std::string before = Text(Game().nme_debugLogger);
    f();
    engine::Log::SetEnabled(false);
    return Text(Game().nme_debugLogger).substr(before.size());
  }
  // The offer says there is no video in place of its caption.
  bool SaysNoVideo(const std::string& offer) {
    engine::GameObject* go = Object(offer);
    engine::Transform* message = go ? go->transform().Find("txt_NoVideo") : nullptr;
    engine::Transform* caption = go ? go->transform().Find(offer + "Caption") : nullptr;
    if (!message || !caption) return false;
    const bool says = message->gameObject().ActiveInHierarchy() &&
                      message->gameObject().GetComponent<engine::Text>()->GetText() == game::VideoOffer::kNoVideo;
    EXPECT_NE(says, caption->gameObject().ActiveInHierarchy()) << offer;  // one or the other
    return says;
  }
  bool Dimmed(const std::string& offer) { return !Object(offer)->GetComponent<engine::Button>()->interactable; }
  int LiveAdManagers() {
    int n = 0;
    for (const auto& go : Scene().Objects())
      if (!go->IsDestroyed() && go->GetComponent<game::AdsManager>()) ++n;
    return n;
  }

 private:
  AdsSettings saved_;
};

// ---- The game-over ad ------------------------------------------------------------------------------

struct IntervalCase {
  const char* name;
  int offset;  // seconds after the first launch
  bool shown;
  int adLastRun;  // offset saved afterwards
};

class AdsGameOverIntervalTest : public AdsGameTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(AdsGameOverIntervalTest, IsDueOnlyWhenTheIntervalHasPassed) {
  const IntervalCase c = GetParam();
  BootPlayed();
  ASSERT_EQ(Saved("AdLastRun"), kStart);  // set at the first launch
  SetClock(c.offset);
  const std::string log = Logged([&] { Ads().ShowGameOverAd(); });
  EXPECT_EQ(Showing(), c.shown ? "Vexal" : "");
  EXPECT_EQ(Ads().VexalIntVid, c.shown ? 1 : 0);
  EXPECT_EQ(Saved("AdLastRun"), kStart + c.adLastRun);
  const bool waiting = !c.shown && c.offset >= 0;
  EXPECT_EQ(log.find("Ad last run: " + std::to_string(c.offset)) != std::string::npos, waiting) << log;
}

INSTANTIATE_TEST_SUITE_P(Clock, AdsGameOverIntervalTest,
                         ::testing::Values(IntervalCase{"Within", 60, false, 0},
                                           IntervalCase{"Exactly180", 180, false, 0},
                                           IntervalCase{"At181", 181, true, 181},
                                           IntervalCase{"ClockSetBack", -30, false, -30}),
                         [](const auto& info) { return std::string(info.param.name); });

// Past the end of 2038 the clock stops at the last 32-bit second instead of wrapping, and no saved time can
// make the difference wrap; a clock before the saved time resets it, as a clock set back does.
TEST_F(AdsGameTest, TheAdClockPast2038StopsAtTheTopInsteadOfWrapping) {
  struct Case {
    const char* name;
    double clock;  // absolute UTC seconds
    int lastRun;
    bool shown;
    int lastRunAfter;
  };
  constexpr int kTop = 2147483647;
  const Case cases[] = {
      {"100 s before the top", 2147483648.0 + 5000, kTop - 100, false, kTop - 100},
      {"500 s before the top", 2147483648.0 + 5000, kTop - 500, true, kTop},
      {"a wrapped save", 2147483648.0 + 5000, -2147483647 - 1, true, kTop},
      {"the clock back from 2038", 1.9e9, kTop, false, 1900000000},
  };
  BootPlayed();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine().clock().SetFixed(c.clock);
    Game().data->SetInt("AdLastRun", c.lastRun);
    Ads().VexalIntVid = 0;
    Ads().ShowGameOverAd();
    EXPECT_EQ(Ads().VexalIntVid, c.shown ? 1 : 0);
    EXPECT_EQ(Saved("AdLastRun"), c.lastRunAfter);
    if (Overlay().Showing()) CloseAd();
    StepSeconds(6.0);
  }
}

TEST_F(AdsGameTest, VexalFullScreenAttemptsCountAsServedEvenWhenNotReady) {
  Net().vexal.fill = 0.0;
  BootPlayed();
  for (int i = 1; i <= 3; ++i) {
    SetClock(181.0 * i);
    Ads().ShowGameOverAd();
    EXPECT_EQ(Ads().VexalIntVid, i);
    EXPECT_EQ(Showing(), "");  // nothing to show, yet counted
    EXPECT_EQ(Saved("AdLastRun"), kStart + 181 * i);
  }
  SetClock(181.0 * 4);
  Ads().ShowGameOverAd();
  EXPECT_EQ(Showing(), "Chartboost");
  EXPECT_EQ(Ads().ChartIntVid, 1);
}

TEST_F(AdsGameTest, AnUninitialisedVexalStartsInitialisingAndDeclines) {
  Net().vexal.initialises = false;
  BootPlayed();
  SetClock(181);
  const std::string log = Logged([&] { Ads().ShowGameOverAd(); });
  EXPECT_EQ(Ads().VexalIntVid, 0);
  EXPECT_EQ(Showing(), "Chartboost");
  EXPECT_NE(log.find("Showing vexal ad\nIsInitializedFalse\nIsInterstitial ready: False\nInitializing Vexal Ads\n"),
            std::string::npos)
      << log;
}

struct ResetCase {
  const char* name;
  double adMobFill;
  const char* shown;
  int vexalAfter;
};

class AdsGameOverResetTest : public AdsGameTest, public ::testing::WithParamInterface<ResetCase> {};

// Once the three capped networks are at the cap, the next due ad resets them and asks AdMob, then Vexal.
TEST_P(AdsGameOverResetTest, TheFourthDueAdResetsTheCounters) {
  const ResetCase c = GetParam();
  Net().adMob.fill = c.adMobFill;
  BootPlayed();
  Ads().VexalIntVid = Ads().ChartIntVid = Ads().ApLovIntVid = 3;
  SetClock(181);
  Ads().ShowGameOverAd();
  EXPECT_EQ(Showing(), c.shown);
  EXPECT_EQ(Ads().VexalIntVid, c.vexalAfter);
  EXPECT_EQ(Ads().ChartIntVid, 0);
  EXPECT_EQ(Ads().ApLovIntVid, 0);
}

INSTANTIATE_TEST_SUITE_P(AdMob, AdsGameOverResetTest,
                         ::testing::Values(ResetCase{"Fills", 1.0, "AdMob", 0}, ResetCase{"Declines", 0.0, "Vexal", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsGameTest, AdMobFullScreenAdsAreNeverCapped) {
  BootPlayed();
  Ads().VexalIntVid = Ads().ChartIntVid = Ads().ApLovIntVid = 3;
  for (int round = 0; round < 5; ++round) {
    Ads().ShowBestFullscreenAd();
    if (Showing().empty()) {  // the shown interstitial loads again first
      StepSeconds(1.0);
      Ads().ShowBestFullscreenAd();
    }
    ASSERT_EQ(Showing(), "AdMob") << "round " << round;
    StepSeconds(Networks().Settings().interstitialSeconds + 0.2);
  }
  EXPECT_EQ(Ads().VexalIntVid + Ads().ChartIntVid + Ads().ApLovIntVid, 9);  // no reset outside the game over
}

struct RewardedResetCase {
  const char* name;
  double fill;
  bool served;
  int chartboostAfter;
};

class AdsRewardedResetTest : public AdsGameTest, public ::testing::WithParamInterface<RewardedResetCase> {};

TEST_P(AdsRewardedResetTest, TheRewardedRequestResetsTheCountersAndAsksChartboostOnly) {
  const RewardedResetCase c = GetParam();
  Net().SetFill(c.fill);
  BootPlayed();
  Ads().VexalRewVid = Ads().ChartRewVid = Ads().ApLovRewVid = 3;
  EXPECT_EQ(Ads().ShowBestRewardedVideo(), c.served);
  EXPECT_EQ(Showing(), c.served ? "Chartboost" : "");
  EXPECT_EQ(Ads().ChartRewVid, c.chartboostAfter);
  EXPECT_EQ(Ads().VexalRewVid, 0);
  EXPECT_EQ(Ads().ApLovRewVid, 0);
}

INSTANTIATE_TEST_SUITE_P(Networks, AdsRewardedResetTest,
                         ::testing::Values(RewardedResetCase{"ChartboostReady", 1.0, true, 1},
                                           RewardedResetCase{"NothingReady", 0.0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- AppLovin event texts --------------------------------------------------------------------------

struct AppLovinCase {
  const char* name;
  const char* text;
  bool loggedAsFailedLoad;
  bool preloads;
  bool rewards;
};

class AdsAppLovinTextTest : public AdsGameTest, public ::testing::WithParamInterface<AppLovinCase> {};

TEST_P(AdsAppLovinTextTest, EventTextsAreReadByTheirKeywords) {
  const AppLovinCase c = GetParam();
  Net().appLovin.fill = 0.0;  // nothing preloaded: a preload asked for shows up once it fills
  BootPlayed();
  Ads().bonusType = "AddCoins";
  const int coins = Saved("Coins");
  Networks().Settings().appLovin.fill = 1.0;
  const std::string log = Logged([&] {
    Networks().GetAppLovin().Emit(c.text);  // through the network's thread, as it would send it
    Step();
  });
  StepSeconds(1.0);
  EXPECT_EQ(log.find("AppLovin interstitial ad failed to load.") != std::string::npos, c.loggedAsFailedLoad) << log;
  EXPECT_EQ(Networks().GetAppLovin().HasPreloadedInterstitial(), c.preloads);
  EXPECT_EQ(Saved("Coins"), coins + (c.rewards ? 600 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AdsAppLovinTextTest,
    ::testing::Values(AppLovinCase{"LoadFailedExactly", "LOADINTERFAILED", true, false, false},
                      AppLovinCase{"LongerTextIsNotAFailedLoad", "LOADINTERFAILED2", false, false, false},
                      AppLovinCase{"HiddenAndRewardApproved", "HIDDENINTER REWARDAPPROVEDINFO", false, true, true},
                      AppLovinCase{"RewardApproved", "REWARDAPPROVEDINFO|10|coins", false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Rewards ---------------------------------------------------------------------------------------

struct OriginCase {
  const char* name;
  std::function<bool(game::AdsManager&)> ready;
  std::function<bool(game::AdsManager&)> show;
};

class AdsPendingRewardTest : public AdsGameTest, public ::testing::WithParamInterface<OriginCase> {};

// A kind left pending (no video could be shown, or it was skipped) is granted once by the next video
// of any origin that plays to its end, with exactly the bonus coins whatever the network reports.
TEST_P(AdsPendingRewardTest, APendingKindIsGrantedOnceByTheNextCompletedVideo) {
  const OriginCase& c = GetParam();
  Net().SetFill(0.0);
  Net().vexalRetrySeconds = 0.5f;
  BootPlayed();
  const int coins = Saved("Coins");
  Ads().AddCoins();  // nothing can show a video
  EXPECT_EQ(Showing(), "");
  EXPECT_EQ(Ads().bonusType, "AddCoins");

  Networks().Settings().SetFill(1.0);
  ASSERT_TRUE(ServeSoon([&] { return c.ready(Ads()); }, [&] { return c.show(Ads()); }));
  ASSERT_NE(Showing(), "");
  StepSeconds(1.0);
  CloseAd();  // skipped: nothing granted, still pending
  StepSeconds(1.0);
  EXPECT_EQ(Saved("Coins"), coins);
  EXPECT_EQ(Ads().bonusType, "AddCoins");

  ASSERT_TRUE(ServeSoon([&] { return c.ready(Ads()); }, [&] { return c.show(Ads()); }));
  WatchAd();
  Step(2);
  EXPECT_EQ(Saved("Coins"), coins + 600);
  EXPECT_EQ(Ads().bonusType, "");
  EXPECT_EQ(Text(Game().nme_UpgradeAllCoins), std::to_string(coins + 600));
}

const auto kVexalReady = [](const char* placement) {
  return [placement](game::AdsManager&) { return AdNetworks::Current().GetVexal().IsReady(placement); };
};
constexpr auto kChartboostReady = [](game::AdsManager&) {
  return AdNetworks::Current().GetChartboost().HasRewardedVideo(engine::ads::Chartboost::kDefaultLocation);
};
constexpr auto kAppLovinReady = [](game::AdsManager&) {
  return AdNetworks::Current().GetAppLovin().IsIncentInterstitialReady();
};

INSTANTIATE_TEST_SUITE_P(
    Origins, AdsPendingRewardTest,
    ::testing::Values(OriginCase{"ChartboostRewarded", kChartboostReady,
                                 [](game::AdsManager& a) { return a.ShowChartboostRewardedVideoAd(); }},
                      OriginCase{"AppLovinRewarded", kAppLovinReady,
                                 [](game::AdsManager& a) { return a.ShowAppLovinRewardedVideoAd(); }},
                      // Its result callback and its listener both report the end: granted once all the same.
                      OriginCase{"VexalRewarded", kVexalReady("rewardedVideo"),
                                 [](game::AdsManager& a) { return a.ShowVexalRewardedVideoAd(); }},
                      OriginCase{"VexalFullScreen", kVexalReady("InterstitialVideo"),
                                 [](game::AdsManager& a) { return a.ShowVexalAd(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsGameTest, ASecondRequestReplacesThePendingKind) {
  Net().SetFill(0.0);
  BootPlayed();
  const int coins = Saved("Coins");
  Ads().AddCoins();
  Ads().UpgradeChar();
  Networks().Settings().SetFill(1.0);
  ASSERT_TRUE(
      ServeSoon([&] { return kChartboostReady(Ads()); }, [&] { return Ads().ShowChartboostRewardedVideoAd(); }));
  WatchAd();
  EXPECT_EQ(Saved("Coins"), coins);
  EXPECT_EQ(Saved("AdisCharUpg"), 1);
}

struct BalanceCase {
  const char* name;
  bool atGameOver;  // else on the home page
  const char* offer;
  const char* balance;
};

class AdsCoinBalanceTest : public AdsGameTest, public ::testing::WithParamInterface<BalanceCase> {};

// The +600 video shows on the balance of the page where it was watched, with a short "+600" rising there.
TEST_P(AdsCoinBalanceTest, ACoinVideoShowsOnTheBalanceWhereItWasWatched) {
  const BalanceCase c = GetParam();
  BootPlayed();
  if (c.atGameOver) {
    ASSERT_TRUE(Click("btn_HomePlay"));
    Game().play->GameOver();
    StepScaled(1.6);
    ASSERT_EQ(VisiblePage(), "GameOver");
  }
  const int coins = Saved("Coins");
  EXPECT_EQ(Text(c.balance), std::to_string(coins));
  ASSERT_TRUE(Click(c.offer));
  WatchAd();
  Step(2);
  ASSERT_EQ(Saved("Coins"), coins + 600);
  EXPECT_EQ(Text(c.balance), std::to_string(coins + 600));
  engine::Transform* sign = Object(c.balance)->transform().Parent()->Find("txt_CoinGain");
  ASSERT_NE(sign, nullptr);
  EXPECT_TRUE(sign->gameObject().ActiveInHierarchy());
  EXPECT_EQ(sign->gameObject().GetComponent<engine::Text>()->GetText(), "+600");
  StepSeconds(game::CoinBalance::kGainSeconds);
  EXPECT_FALSE(sign->gameObject().ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Pages, AdsCoinBalanceTest,
                         ::testing::Values(BalanceCase{"Home", false, "btn_HomeAddCoins", "txt_HomeCoins"},
                                           BalanceCase{"GameOver", true, "btn_GameOverAddCoins",
                                                       "txt_GameOverTotalCoinsLbl"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OfferCase {
  const char* name;
  double fill;
  bool videoShown;
};

class AdsVideoOfferTest : public AdsGameTest, public ::testing::WithParamInterface<OfferCase> {};

// An offer is dimmed while no network could show a video. Pressed then, it still makes its request (the
// coins stay pending, as for any unserved request) and says so in place of its caption for a moment.
TEST_P(AdsVideoOfferTest, AnOfferWithoutAVideoIsDimmedAndSaysSoWhenPressed) {
  const OfferCase c = GetParam();
  Net().SetFill(c.fill);
  Net().vexal.supported = c.fill > 0.0;
  BootPlayed();
  const int coins = Saved("Coins");
  EXPECT_EQ(Dimmed("btn_HomeAddCoins"), !c.videoShown);
  EXPECT_FALSE(SaysNoVideo("btn_HomeAddCoins"));
  ASSERT_TRUE(Click("btn_HomeAddCoins"));
  EXPECT_EQ(Showing(), c.videoShown ? "Chartboost" : "");
  EXPECT_EQ(Ads().bonusType, "AddCoins");
  EXPECT_EQ(SaysNoVideo("btn_HomeAddCoins"), !c.videoShown);
  StepSeconds(1.5);
  EXPECT_EQ(SaysNoVideo("btn_HomeAddCoins"), !c.videoShown);
  StepSeconds(game::VideoOffer::kMessageSeconds);
  EXPECT_FALSE(SaysNoVideo("btn_HomeAddCoins"));
  EXPECT_EQ(Saved("Coins"), coins);  // nothing granted yet either way
}

INSTANTIATE_TEST_SUITE_P(Fill, AdsVideoOfferTest,
                         ::testing::Values(OfferCase{"NoNetworkCanShow", 0.0, false},
                                           OfferCase{"AVideoIsReady", 1.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The continue ------------------------------------------------------------------------------------

class AdsContinueTest : public AdsGameTest {
 protected:
  // Starts a game, scores one point with a full slide from rest into a second stage within its reach,
  // then the rubber gives way and the character falls into the sea.
  void ScoreThenFall() {
    ASSERT_TRUE(Click("btn_HomePlay"));
    StepScaled(2.0);
    ASSERT_TRUE(StepUntil([&] { return Game().play->EnableJump && !Game().play->Jumped; }, 900));
    Press(270, 600);
    Move(53.5f, 475);  // 250 pixels back, tilted 60 degrees from straight down
    Release(53.5f, 475);
    ASSERT_TRUE(StepUntil([&] { return Game().score->score > 0; }, 400));
    Step(120);
    Fall();
  }
  void Fall() {
    Game().play->ParalyzeCurrentSlingshot();
    ASSERT_TRUE(StepUntil([&] { return Game().play->isGameOver; }, 600)) << "the character did not fall";
  }
};

TEST_F(AdsContinueTest, AWatchedVideoContinuesTheGameOnceWithTheSameScore) {
  BootPlayed(kSlideFromRestDx);
  ScoreThenFall();
  const int score = Game().score->score;
  StepScaled(1.6);
  ASSERT_EQ(VisiblePage(), "Continue");
  ASSERT_TRUE(Click("btn_ContinueVideo"));
  EXPECT_EQ(Showing(), "Chartboost");
  EXPECT_FALSE(Click("btn_ContinueHome"));  // the video covers the page
  const engine::Vector3 restart = Game().stage->GetNextInactiveStagePosition();

  WatchAd();
  Step(2);
  EXPECT_EQ(Ads().GameContinueCtr, 1);
  EXPECT_EQ(VisiblePage(), "GamePlay");
  EXPECT_EQ(Game().score->score, score);
  const engine::Vector3 at = Game().trans_Character->LocalPosition();
  EXPECT_NEAR(at.x, restart.x, 1e-3f);
  EXPECT_NEAR(at.y, restart.y, 1e-3f);
  EXPECT_FALSE(Game().play->isGameOver);

  // Play goes on after the countdown; the second fall of this game ends it at once.
  StepScaled(3.5);
  ASSERT_TRUE(StepUntil([&] { return Game().play->firstJumped; }, 600)) << "no landing after the continue";
  Step(60);
  Fall();
  StepScaled(1.6);
  EXPECT_EQ(VisiblePage(), "GameOver");
  EXPECT_EQ(Text(Game().nme_GameOverScore), std::to_string(score));
}

enum class VideoEnd { NotShown, Closed, BrokenOff };

struct ContinueEndCase {
  const char* name;
  const char* network;  // the one network with videos ("" for none)
  VideoEnd end;
  double endsAfter;  // real seconds from the press to the close or the playback error
};

class AdsContinueEndTest : public AdsContinueTest, public ::testing::WithParamInterface<ContinueEndCase> {};

// A continue that was asked for and not granted, however its video went, ends in the game-over page
// with the game's coins added once; nothing is left waiting on the offer. The offer's countdown takes
// about 2.5 s of real time at the game's speed, so an end at 3.5 s comes after it.
TEST_P(AdsContinueEndTest, ANotGrantedContinueEndsInTheGameOverWithItsCoinsOnce) {
  const ContinueEndCase c = GetParam();
  Net().SetFill(0.0);
  Net().vexal.supported = std::string(c.network) == "Vexal";
  if (*c.network) Net().Network(c.network).fill = 1.0;
  if (c.end == VideoEnd::BrokenOff) Net().rewardedFailsAfter = static_cast<float>(c.endsAfter);
  BootPlayed(kSlideFromRestDx);
  const int coins = Saved("Coins");
  ScoreThenFall();
  StepScaled(1.6);
  ASSERT_EQ(VisiblePage(), "Continue");
  EXPECT_EQ(Dimmed("btn_ContinueVideo"), c.end == VideoEnd::NotShown);
  ASSERT_TRUE(Click("btn_ContinueVideo"));
  EXPECT_EQ(Showing(), c.end == VideoEnd::NotShown ? "" : c.network);
  EXPECT_EQ(SaysNoVideo("btn_ContinueVideo"), c.end == VideoEnd::NotShown);
  if (c.end == VideoEnd::Closed) {
    StepSeconds(c.endsAfter);
    ASSERT_EQ(Showing(), c.network);
    CloseAd();
  }
  StepSeconds(4.0);
  EXPECT_EQ(Showing(), "");
  EXPECT_EQ(VisiblePage(), "GameOver");
  const int earned = Game().score->TotalPointsEarned;
  EXPECT_GT(earned, 0);
  EXPECT_EQ(Saved("Coins"), coins + earned);
  EXPECT_EQ(Text(Game().nme_GameOverEarnedlbl), std::to_string(earned));
  EXPECT_EQ(Text(Game().nme_GameOverAllCoins), std::to_string(coins + earned));
  EXPECT_EQ(Ads().GameContinueCtr, 0);
  EXPECT_EQ(Ads().bonusType, "");
  EXPECT_FALSE(Game().play->isGameContinue);

  // A video watched to its end later grants nothing to the ended game.
  Networks().Settings().SetFill(1.0);
  Networks().Settings().rewardedFailsAfter = 0.0f;
  ASSERT_TRUE(
      ServeSoon([&] { return kChartboostReady(Ads()); }, [&] { return Ads().ShowChartboostRewardedVideoAd(); }));
  WatchAd();
  StepSeconds(1.0);
  EXPECT_EQ(VisiblePage(), "GameOver");
  EXPECT_EQ(Saved("Coins"), coins + earned);
  EXPECT_EQ(Ads().GameContinueCtr, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Videos, AdsContinueEndTest,
    ::testing::Values(ContinueEndCase{"NoNetworkCanShow", "", VideoEnd::NotShown, 0.0},
                      ContinueEndCase{"ClosedBeforeTheCountdownEnds", "Chartboost", VideoEnd::Closed, 1.0},
                      ContinueEndCase{"ChartboostClosed", "Chartboost", VideoEnd::Closed, 3.5},
                      ContinueEndCase{"ChartboostBreaksOff", "Chartboost", VideoEnd::BrokenOff, 3.5},
                      ContinueEndCase{"VexalClosed", "Vexal", VideoEnd::Closed, 3.5},
                      ContinueEndCase{"VexalBreaksOff", "Vexal", VideoEnd::BrokenOff, 3.5},
                      ContinueEndCase{"AppLovinClosed", "AppLovin", VideoEnd::Closed, 3.5},
                      ContinueEndCase{"AppLovinBreaksOff", "AppLovin", VideoEnd::BrokenOff, 3.5}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The passive boost -------------------------------------------------------------------------------

class AdsBoostTest : public AdsGameTest {
 protected:
  std::array<std::string, 5> Descriptions() {
    std::array<std::string, 5> out;
    Game().page->UpdateUpgradePage();
    int i = 0;
    for (const auto& upgrade : game::GameSettings::kUpgrades)
      out[i++] = Text("Canvas/Pages/Page_Upgrades/Upgrade Items/" + std::string(upgrade.key) + "/txt_ItemDescLbl");
    return out;
  }
  // The label by slash path.
  std::string Text(const std::string& pathOrName) {
    if (pathOrName.find('/') == std::string::npos) return GameFixture::Text(pathOrName);
    engine::GameObject* go = Scene().FindPath(pathOrName);
    auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : "<no label " + pathOrName + ">";
  }
  // Ends the engine and launches again on the same saved record at `offset` seconds from the start.
  void Relaunch(double offset) {
    GameFixture::TearDown();
    GameFixture::SetUp();
    Boot();
    SetClock(offset);
  }
};

TEST_F(AdsBoostTest, AWatchedBoostVideoRaisesEveryUpgradeOneLevelForThirtyMinutes) {
  BootPlayed();
  const auto plain = Descriptions();
  for (const auto& upgrade : game::GameSettings::kUpgrades) Game().data->SetInt(upgrade.levelField, 1);
  const auto levelOne = Descriptions();
  for (const auto& upgrade : game::GameSettings::kUpgrades) Game().data->SetInt(upgrade.levelField, 0);
  ASSERT_NE(plain, levelOne);

  ASSERT_TRUE(Click("btn_HomePlay"));
  Game().play->GameOver();
  StepScaled(1.6);
  ASSERT_EQ(VisiblePage(), "GameOver");
  ASSERT_TRUE(Click(Game().nme_AdsCharUpgrade));
  ASSERT_EQ(Showing(), "Chartboost");
  WatchAd();
  const int grantedAt = Game().settings->CurrentTime();
  EXPECT_EQ(Saved("AdisCharUpg"), 1);
  EXPECT_NEAR(Saved("AdCharUpgTime"), grantedAt, 1);
  EXPECT_FALSE(Visible(Game().nme_AdsCharUpgrade));
  EXPECT_TRUE(Visible("Canvas/Pages/Page_GameOver/Card/BoostStatus/img_BoostPlate"));  // in the offer's place
  EXPECT_EQ(Text(Game().nme_GamePlayPassiveCountDown), "30:00");
  EXPECT_FLOAT_EQ(Game().settings->jumpForce, 2100.0f);
  EXPECT_FLOAT_EQ(Game().settings->moveForce, 2100.0f);
  EXPECT_FLOAT_EQ(Game().settings->maxJumps, 9.0f);
  EXPECT_FLOAT_EQ(Game().settings->comboMultiplier, 0.2f);
  EXPECT_FLOAT_EQ(Game().settings->perfectMultipler, 0.2f);
  EXPECT_EQ(Descriptions(), levelOne);
  StepScaled(1.0);
  EXPECT_EQ(Text(Game().nme_GamePlayPassiveCountDown), "29:59");
}

TEST_F(AdsBoostTest, TheCountdownEndsTheBoostAfterShowingOneSecondLeft) {
  BootPlayed();
  Game().data->SetInt("AdisCharUpg", 1);
  Game().data->SetInt("AdCharUpgTime", kStart - 1797);
  Relaunch(0);
  Step();
  EXPECT_EQ(Text(Game().nme_GamePlayPassiveCountDown), "00:03");
  StepScaled(2.0);
  EXPECT_EQ(Text(Game().nme_GamePlayPassiveCountDown), "00:01");
  EXPECT_EQ(Saved("AdisCharUpg"), 1);
  StepScaled(1.0);
  EXPECT_EQ(Text(Game().nme_GamePlayPassiveCountDown), "00:01");
  EXPECT_EQ(Saved("AdisCharUpg"), 0);
  EXPECT_FLOAT_EQ(Game().settings->jumpForce, 2000.0f);
}

// While the boost runs its countdown shows on the home page and, in the place of its offer, on the
// game-over page; when it ends, the offer is back in its place.
TEST_F(AdsBoostTest, ItsCountdownShowsOnHomeAndInPlaceOfItsOfferAtTheGameOver) {
  BootPlayed();
  Game().data->SetInt("AdisCharUpg", 1);
  Game().data->SetInt("AdCharUpgTime", kStart - 1790);  // ten seconds left
  Relaunch(0);
  Step(2);
  const std::string home = "Canvas/Pages/Page_Home/BoostStatus/img_BoostPlate";
  EXPECT_TRUE(Visible(home));
  EXPECT_EQ(Text(home + "/txt_BoostCountdown"), "00:10");

  ASSERT_TRUE(Click("btn_HomePlay"));
  Game().play->GameOver();
  StepScaled(1.6);
  ASSERT_EQ(VisiblePage(), "GameOver");
  const std::string plate = "Canvas/Pages/Page_GameOver/Card/BoostStatus/img_BoostPlate";
  EXPECT_TRUE(Visible(plate));
  EXPECT_FALSE(Visible(Game().nme_AdsCharUpgrade));
  EXPECT_EQ(Text(plate + "/txt_BoostCountdown"), Text(Game().nme_GamePlayPassiveCountDown));
  EXPECT_NE(Text(plate + "/txt_BoostCountdown"), "00:10");  // counting down

  StepScaled(9.0);
  EXPECT_EQ(Saved("AdisCharUpg"), 0);
  EXPECT_FALSE(Visible(plate));
  EXPECT_TRUE(Visible(Game().nme_AdsCharUpgrade));
}

// From the first frame it shows, the plate says the boost's own countdown, and in the offer's place one of
// the two always shows, as the boost starts and as it ends.
TEST_F(AdsBoostTest, ThePlateShowsTheCountdownFromItsFirstFrameAndNeverLeavesTheOffersPlaceEmpty) {
  BootPlayed();
  Game().data->SetInt("AdisCharUpg", 1);
  Game().data->SetInt("AdCharUpgTime", kStart - 1795);  // five seconds left
  Relaunch(0);
  Step();
  const std::string home = "Canvas/Pages/Page_Home/BoostStatus/img_BoostPlate";
  ASSERT_TRUE(Visible(home));
  EXPECT_EQ(Text(home + "/txt_BoostCountdown"), "00:05");

  ASSERT_TRUE(Click("btn_HomePlay"));
  Game().play->GameOver();
  StepScaled(1.6);
  ASSERT_EQ(VisiblePage(), "GameOver");
  const std::string plate = "Canvas/Pages/Page_GameOver/Card/BoostStatus/img_BoostPlate";
  int shown = 0, both = 0, neither = 0, frames = 0;
  bool ended = false;
  for (; frames < 60 * 8 && !ended; ++frames) {
    const bool shows = Visible(plate), offers = Visible(Game().nme_AdsCharUpgrade);
    both += shows && offers ? 1 : 0;
    neither += !shows && !offers ? 1 : 0;
    if (shows) {
      ++shown;
      EXPECT_EQ(Text(plate + "/txt_BoostCountdown"), Text(Game().nme_GamePlayPassiveCountDown)) << frames;
    }
    ended = offers;
    Step();
  }
  EXPECT_GT(shown, 60) << "the plate showed for the last seconds";
  EXPECT_TRUE(ended) << "the boost ran out and its offer came back";
  EXPECT_EQ(both, 0);
  EXPECT_EQ(neither, 0);
}

struct LaunchCase {
  const char* name;
  int sinceGrant;
  int upgraded;
  int grantTimeKept;
};

class AdsBoostLaunchTest : public AdsBoostTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(AdsBoostLaunchTest, ALaunchKeepsOrClearsTheBoostByTheClock) {
  const LaunchCase c = GetParam();
  BootPlayed();
  Game().data->SetInt("AdisCharUpg", 1);
  Game().data->SetInt("AdCharUpgTime", kStart - c.sinceGrant);
  Relaunch(0);
  EXPECT_EQ(Saved("AdisCharUpg"), c.upgraded);
  EXPECT_EQ(Saved("AdCharUpgTime"), c.grantTimeKept ? kStart - c.sinceGrant : 0);
  EXPECT_FLOAT_EQ(Game().settings->jumpForce, c.upgraded ? 2100.0f : 2000.0f);
  if (c.upgraded) {  // no time left: "00:00" for one step, then the boost ends
    Step();
    EXPECT_EQ(Text(Game().nme_GamePlayPassiveCountDown), "00:00");
    StepScaled(1.0);
    EXPECT_EQ(Saved("AdisCharUpg"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Clock, AdsBoostLaunchTest,
                         ::testing::Values(LaunchCase{"At1800", 1800, 1, 1}, LaunchCase{"At1801", 1801, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A boost granted in the last second of 32-bit time keeps its thirty minutes at the next launch.
TEST_F(AdsBoostTest, ABoostGrantedAtTheTopOfTheClockKeepsItsTime) {
  BootPlayed();
  Game().data->SetInt("AdisCharUpg", 1);
  Game().data->SetInt("AdCharUpgTime", 2147483647);
  GameFixture::TearDown();
  GameFixture::SetUp();
  Boot(1, 2147483648.0 + 100);
  Step();
  EXPECT_EQ(Saved("AdisCharUpg"), 1);
  EXPECT_EQ(Text(Game().nme_GamePlayPassiveCountDown), "30:00");
}

// ---- The banner ----------------------------------------------------------------------------------------

struct BannerCase {
  const char* name;
  double adMobFill;
  double vexalFill;
  const char* shown;
};

class AdsBannerTest : public AdsGameTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(AdsBannerTest, AdMobFirstThenVexal) {
  const BannerCase c = GetParam();
  Net().adMob.fill = c.adMobFill;
  Net().vexal.fill = c.vexalFill;
  Net().vexal.loadSecondsMin = Net().vexal.loadSecondsMax = 0.2f;  // its banner is ready by the AdMob failure
  BootPlayed();
  EXPECT_EQ(Networks().Banner().Visible(), c.shown);
  EXPECT_EQ(Ads().canShowBanner, std::string(c.shown) != "Vexal");  // false once Vexal took over
}

INSTANTIATE_TEST_SUITE_P(Fill, AdsBannerTest,
                         ::testing::Values(BannerCase{"AdMobFills", 1.0, 1.0, "AdMob"},
                                           BannerCase{"AdMobFailsVexalReady", 0.0, 1.0, "Vexal"},
                                           BannerCase{"NeitherFills", 0.0, 0.0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsGameTest, AFailingAdMobBannerIsAskedAgainEveryThirtyScaledSeconds) {
  Net().adMob.fill = 0.0;
  Net().vexal.fill = 0.0;
  BootPlayed();
  // From each failure (the banner destroyed) to the next request.
  std::vector<double> waits;
  double failedAt = -1.0;
  bool requested = Ads().admobBannerView != nullptr;
  for (int frame = 0; frame < 60 * 100; ++frame) {
    Step();
    const bool now = Ads().admobBannerView != nullptr;
    if (requested && !now) failedAt = Engine().time().scaledTime;
    if (!requested && now && failedAt >= 0.0) waits.push_back(Engine().time().scaledTime - failedAt);
    requested = now;
  }
  ASSERT_GE(waits.size(), 2u);
  for (double w : waits) EXPECT_NEAR(w, 30.0, 0.05);
  EXPECT_EQ(Networks().Banner().Visible(), "");

  // While the game stands still, so does the wait.
  ASSERT_TRUE(StepUntil([&] { return Ads().admobBannerView == nullptr; }, 120));
  engine::Time::SetTimeScale(0.0f);
  StepSeconds(60.0);
  EXPECT_EQ(Ads().admobBannerView, nullptr);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_TRUE(StepUntil([&] { return Ads().admobBannerView != nullptr; }, 60 * 31));
}

TEST_F(AdsGameTest, OnceTheVexalBannerShowsNoMoreAdMobBannersAreAskedFor) {
  Net().adMob.fill = 0.0;
  Net().vexal.loadSecondsMin = Net().vexal.loadSecondsMax = 0.2f;
  BootPlayed();
  ASSERT_EQ(Networks().Banner().Visible(), "Vexal");
  StepScaled(65.0);
  EXPECT_EQ(Ads().admobBannerView, nullptr);
  EXPECT_EQ(Networks().Banner().Visible(), "Vexal");
}

// ---- Reloading the scene -------------------------------------------------------------------------------

TEST_F(AdsGameTest, AfterReloadsOneManagerGrantsEachRewardOnce) {
  BootPlayed();
  game::AdsManager* first = &Ads();
  for (int reload = 0; reload < 2; ++reload) {
    Scene().FindObjectOfType<game::ConsoleButtons>()->RestartScene();
    Step();
    StepSeconds(1.0);
  }
  EXPECT_EQ(&Ads(), first);  // the surviving manager goes on, bound to the rebuilt scene
  EXPECT_EQ(Ads().Game, &Game());
  EXPECT_EQ(game::AdsManager::SharedInstance(), first);
  EXPECT_EQ(game::AdsManager::onRewardedVideoAd.HandlerCount(), 1u);
  EXPECT_EQ(Networks().GetChartboost().didCompleteRewardedVideo.Count(), 1u);
  EXPECT_LE(LiveAdManagers(), 2);  // the survivor and the idle one the reload built

  const int coins = Saved("Coins");
  ASSERT_TRUE(Click("btn_HomeAddCoins"));
  ASSERT_EQ(Showing(), "Chartboost");
  WatchAd();
  Step(2);
  EXPECT_EQ(Saved("Coins"), coins + 600);
}

}  // namespace
