/*
 * Runs the simulated ad networks inside an engine stepped at 1/60 s and checks loads, callbacks,
 * the full-screen overlay, the banner strip and the settings behind them. AdsSettings::Defaults()
 * is shared by the process, so the fixture saves and restores it; tests change it before Start()
 * builds the engine, and change the hub's own Settings() after that. A typical test requests an
 * ad, steps 2.1 s to get past the fixed 2 s load, shows it and closes it through the UI. The last
 * tests need no engine and check how a file and options become settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "engine/ads/AdBannerStrip.h"
#include "engine/ads/AdMobBanner.h"
#include "engine/ads/AdMobInterstitial.h"
#include "engine/ads/AdNetworks.h"
#include "engine/ads/AdNetworksHost.h"
#include "engine/ads/AdOverlay.h"
#include "engine/ads/AppLovin.h"
#include "engine/ads/AppLovinEventReceiver.h"
#include "engine/ads/Chartboost.h"
#include "engine/ads/Vexal.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine::ads;

// An engine with the pointer dispatch and the simulated networks, stepping frames of 1/60 s.
class AdsNetworksTest : public ::testing::Test {
 protected:
  // Fill 1 and a load time of 2 s at both ends take chance out: unless a test changes them, each
  // request succeeds after the same delay.
  void SetUp() override {
    saved_ = AdsSettings::Defaults();
    AdsSettings& d = AdsSettings::Defaults();
    d.SetFill(1.0);
    d.SetLoadSeconds(2.0f, 2.0f);
  }
  void TearDown() override {
    // The engine goes first, so the networks are torn down while the settings they ran with still
    // stand.
    engine_.reset();
    AdsSettings::Defaults() = saved_;
  }
  void Start() {
    engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{true, 1, 540, 960});
    ui_ = &engine_->AddSubsystem<engine::UiSystem>();
    // A game button under everything, in the middle of the screen.
    engine::GameObject& canvas = engine_->scene().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& button = engine_->scene().CreateObject("btn_Game", &canvas.transform());
    // Stretched over the whole canvas, so pointer positions like {270, 480} and {270, 900} land on
    // it when no ad lies above.
    button.AddComponent<engine::RectTransform>().Stretch();
    button.AddComponent<engine::Image>();
    button.AddComponent<engine::Button>().AddListener([this] { ++gameClicks_; });
    // The objects were added without a LoadScene, so their create hooks are called by hand before
    // the first frame.
    engine_->scene().CallCreateHooks();
    hub_ = &AdNetworks::Current();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Frame(1.0f / 60.0f);
  }
  // Adding 0.5 rounds to the nearest frame. The float 5.1f times 60 comes to just under 306 and
  // would be cut to 305 without it.
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
  AdNetworks& Hub() { return *hub_; }
  Chartboost& Cb() { return hub_->GetChartboost(); }

  std::unique_ptr<engine::Engine> engine_;
  engine::UiSystem* ui_ = nullptr;
  AdNetworks* hub_ = nullptr;
  int gameClicks_ = 0;

 private:
  AdsSettings saved_;
};

TEST_F(AdsNetworksTest, LoadsTakeTheirRealSecondsAndReportThroughTheNetworksCallbacks) {
  Start();
  std::vector<std::string> events;
  Cb().Create("id", "signature");
  Cb().didCacheInterstitial.Subscribe(this, [&](const std::string& l) { events.push_back("cached " + l); });
  Cb().didFailToLoadRewardedVideo.Subscribe(
      this, [&](const std::string& l, const std::string& e) { events.push_back("failed " + l + " " + e); });
  Cb().CacheInterstitial(Chartboost::kDefaultLocation);
  // Set between the two requests. The interstitial still arrives, so the outcome is drawn when a
  // load is requested, and the later one alone fails.
  Hub().Settings().chartboost.fill = 0.0;
  Cb().CacheRewardedVideo(Chartboost::kDefaultLocation);

  engine::Time::SetTimeScale(0.0f);  // the game's pause does not hold the networks up
  StepSeconds(1.9);
  EXPECT_FALSE(Cb().HasInterstitial(Chartboost::kDefaultLocation));
  EXPECT_TRUE(events.empty());
  StepSeconds(0.2);
  EXPECT_TRUE(Cb().HasInterstitial(Chartboost::kDefaultLocation));
  EXPECT_FALSE(Cb().HasRewardedVideo(Chartboost::kDefaultLocation));
  EXPECT_EQ(events, (std::vector<std::string>{"cached Default", "failed Default NO_AD_FOUND"}));
}

TEST_F(AdsNetworksTest, FillIsAProbabilityOverManyLoads) {
  AdsSettings::Defaults().SetFill(0.9);
  AdsSettings::Defaults().SetLoadSeconds(0.0f, 0.0f);
  Start();
  int filled = 0;
  auto ad = AdMobInterstitial::Create("unit");
  for (int i = 0; i < 1000; ++i) {
    ad->LoadAd({});
    Step();
    if (ad->IsLoaded()) {
      ++filled;
      ad->Show();
      // The time passed in lies 100 s ahead, which gets past the first two seconds in which an
      // interstitial refuses to close, without stepping frames.
      Hub().Overlay().Close(Hub().Now() + 100.0);  // past its end
    }
  }
  // Out of 1000 draws at 0.9, 900 are expected with a standard deviation of sqrt(1000 * 0.9 *
  // 0.1), about 9.5. The bounds lie some four deviations away, so chance alone hardly ever fails
  // the test.
  EXPECT_GT(filled, 860);
  EXPECT_LT(filled, 940);
}

struct VideoCase {
  const char* name;
  float watchSeconds;
  float failsAfter;  // a playback error this long in (0: none)
  bool completes;
};

class AdsRewardedVideoTest : public AdsNetworksTest, public ::testing::WithParamInterface<VideoCase> {};

// The overlay covers the game and takes the pointer; its close button skips the video before its end,
// and a playback error breaks it off. The network says it is gone in every case, after any completion.
TEST_P(AdsRewardedVideoTest, CompletesOnlyWhenWatchedToItsEnd) {
  const VideoCase c = GetParam();
  AdsSettings::Defaults().rewardedFailsAfter = c.failsAfter;
  Start();
  std::vector<std::string> events;
  Cb().Create("id", "signature");
  Cb().didCompleteRewardedVideo.Subscribe(this, [&](const std::string&, int) { events.push_back("completed"); });
  Cb().didDismissRewardedVideo.Subscribe(this, [&](const std::string&) { events.push_back("dismissed"); });
  Cb().CacheRewardedVideo(Chartboost::kDefaultLocation);
  StepSeconds(2.1);
  Cb().ShowRewardedVideo(Chartboost::kDefaultLocation);
  ASSERT_TRUE(Hub().Overlay().Showing());
  EXPECT_EQ(Hub().Overlay().Network(), "Chartboost");

  ui_->PointerDown({270, 900});  // on the game button, under the overlay
  ui_->PointerUp({270, 900});
  EXPECT_EQ(gameClicks_, 0);

  StepSeconds(c.watchSeconds);
  // Two of the four cases have ended by themselves at this point: the one that breaks off at 2 s
  // and the one watched for 5.1 s, past the end of the 5 s video. The other two need the click.
  if (Hub().Overlay().Showing()) {
    EXPECT_TRUE(ui_->ClickButton("btn_AdClose"));
  }
  Step();
  EXPECT_FALSE(Hub().Overlay().Showing());
  const std::vector<std::string> expected =
      c.completes ? std::vector<std::string>{"completed", "dismissed"} : std::vector<std::string>{"dismissed"};
  EXPECT_EQ(events, expected);
  ui_->PointerDown({270, 900});
  ui_->PointerUp({270, 900});
  EXPECT_EQ(gameClicks_, 1);  // the game has the pointer back
}

INSTANTIATE_TEST_SUITE_P(Watch, AdsRewardedVideoTest,
                         ::testing::Values(VideoCase{"ClosedAtOnce", 0.0f, 0.0f, false},
                                           VideoCase{"ClosedAtFourSeconds", 4.0f, 0.0f, false},
                                           VideoCase{"BrokenOffAtTwoSeconds", 4.0f, 2.0f, false},
                                           VideoCase{"WatchedToTheEnd", 5.1f, 0.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A video that plays: its progress bar fills with the time watched, its countdown counts the seconds
// left and its picture moves.
TEST_F(AdsNetworksTest, AShownVideoFillsItsProgressBarAndCountsDown) {
  Start();
  Cb().Create("id", "signature");
  Cb().CacheRewardedVideo(Chartboost::kDefaultLocation);
  StepSeconds(2.1);
  Cb().ShowRewardedVideo(Chartboost::kDefaultLocation);
  ASSERT_TRUE(Hub().Overlay().Showing());
  auto rect = [&](const char* name) { return engine_->scene().Find(name)->GetComponent<engine::RectTransform>(); };
  auto countdown = [&] { return engine_->scene().Find("txt_AdCountdown")->GetComponent<engine::Text>()->GetText(); };
  const float track = rect("img_AdProgress")->CanvasRect().w;
  std::vector<float> played, pictureY;
  std::vector<std::string> counted;
  for (int second = 1; second <= 4; ++second) {
    StepSeconds(1.0);
    played.push_back(rect("img_AdProgressFill")->CanvasRect().w / track);
    pictureY.push_back(rect("img_AdSample")->CanvasRect().y);
    counted.push_back(countdown());
  }
  // The video lasts 5 s, so each second adds 0.2 of the track. The 0.02 allowed is 0.1 s of play,
  // six frames.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(played[i], 0.2f * static_cast<float>(i + 1), 0.02f) << i;
  EXPECT_EQ(counted, (std::vector<std::string>{"Reward in 4 s", "Reward in 3 s", "Reward in 2 s", "Reward in 1 s"}));
  EXPECT_GT(*std::max_element(pictureY.begin(), pictureY.end()) - *std::min_element(pictureY.begin(), pictureY.end()),
            5.0f);
}

TEST_F(AdsNetworksTest, AnInterstitialClosesOnlyAfterTwoSecondsAndEndsByItself) {
  Start();
  auto ad = AdMobInterstitial::Create("unit");
  ad->LoadAd({});
  StepSeconds(2.1);
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  ASSERT_TRUE(Hub().Overlay().Showing());
  StepSeconds(1.5);
  // About 1.5 s in, the click must have no effect; whether the button was found is left open. One
  // frame and 0.6 s later, at about 2.1 s, the same click closes the overlay at once.
  ui_->ClickButton("btn_AdClose");
  Step();
  EXPECT_TRUE(Hub().Overlay().Showing());
  StepSeconds(0.6);
  EXPECT_TRUE(ui_->ClickButton("btn_AdClose"));
  EXPECT_FALSE(Hub().Overlay().Showing());

  // The same object can load again once its ad was shown; this time nobody clicks and the overlay
  // runs out 0.1 s before the check.
  ad->LoadAd({});
  StepSeconds(2.1);
  ad->Show();
  StepSeconds(Hub().Settings().interstitialSeconds + 0.1);
  EXPECT_FALSE(Hub().Overlay().Showing());
}

// A receiver that notes on which thread and in which frame the events arrive.
class Receiver : public engine::Component, public AppLovinEventReceiver {
 public:
  void onAppLovinEventReceived(const std::string& ev) override {
    // The three vectors grow together, so one index describes one event.
    events.push_back(ev);
    threads.push_back(std::this_thread::get_id());
    frames.push_back(engine::Time::FrameCount());
  }
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  std::vector<std::int64_t> frames;
};

TEST_F(AdsNetworksTest, AppLovinEventsReachTheNamedObjectOnTheMainThreadInTheNextFrame) {
  Start();
  // The listener is set by object name below, so this name and the one given to SetUnityAdListener
  // must match.
  Receiver& receiver = engine_->scene().CreateObject("Ads").AddComponent<Receiver>();
  AppLovin& al = Hub().GetAppLovin();
  al.SetSdkKey("key");
  al.InitializeSdk();
  al.SetUnityAdListener("Ads");
  al.PreloadInterstitial();
  Hub().Settings().appLovin.fill = 0.0;
  al.LoadIncentInterstitial();
  // Exactly 120 frames: the loads finish in the last of them, yet no event has arrived, as events
  // are handed over in the frame after.
  StepSeconds(2.0);
  const std::int64_t loadedIn = engine::Time::FrameCount();
  EXPECT_TRUE(receiver.events.empty());
  Step();
  ASSERT_EQ(receiver.events, (std::vector<std::string>{"LOADEDINTER", "LOADREWARDEDFAILED"}));
  for (auto id : receiver.threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(receiver.frames[0], loadedIn + 1);

  receiver.events.clear();
  al.ShowInterstitial();
  StepSeconds(Hub().Settings().interstitialSeconds + 0.2);
  EXPECT_EQ(receiver.events, (std::vector<std::string>{"DISPLAYEDINTER", "HIDDENINTER"}));
}

TEST_F(AdsNetworksTest, BannersShowOnTheBottomStripWithTheNetworksName) {
  Start();
  auto banner = AdMobBanner::Create("unit", AdSize::Banner(), AdPosition::Bottom);
  banner->LoadAd({});
  EXPECT_EQ(Hub().Banner().Visible(), "");
  StepSeconds(2.1);
  EXPECT_EQ(Hub().Banner().Visible(), "AdMob");
  // y counts up from the bottom edge: 20 lies on the strip, while 480, in the middle of the 960
  // high screen, is left to the game.
  engine::GameObject* strip = ui_->HitTest({270, 20});
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->Name(), "AdBanner");  // the strip takes the pointer at the bottom
  EXPECT_EQ(ui_->HitTest({270, 480})->Name(), "btn_Game");

  Vexal& vexal = Hub().GetVexal();
  vexal.Initialize("1234567", false);
  StepSeconds(2.1);
  // The AdMob banner is hidden, not destroyed, so that Show further down brings it back without
  // another load.
  banner->Hide();
  vexal.ShowBanner("Banner");
  EXPECT_EQ(Hub().Banner().Visible(), "Vexal");
  vexal.HideBanner();
  EXPECT_EQ(Hub().Banner().Visible(), "");
  banner->Show();
  EXPECT_EQ(Hub().Banner().Visible(), "AdMob");
  banner->Destroy();
  EXPECT_EQ(Hub().Banner().Visible(), "");
}

TEST_F(AdsNetworksTest, ADroppedOrDestroyedAdMobObjectNeverCallsBack) {
  Start();
  int calls = 0;
  auto dropped = AdMobInterstitial::Create("unit");
  dropped->OnAdLoaded.Subscribe(this, [&] { ++calls; });
  dropped->LoadAd({});
  // Releases the test's handle while the load is still under way; with fill 1 the load would
  // otherwise succeed and call back.
  dropped.reset();
  auto destroyed = AdMobBanner::Create("unit", AdSize::Banner(), AdPosition::Bottom);
  destroyed->OnAdFailedToLoad.Subscribe(this, [&](const std::string&) { ++calls; });
  destroyed->LoadAd({});
  destroyed->Destroy();
  StepSeconds(3.0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Hub().Banner().Visible(), "");
}

TEST_F(AdsNetworksTest, TheNetworksSurviveASceneLoadAndStayOnTop) {
  Start();
  engine_->RegisterScene("Next", [](engine::Scene& s) { s.CreateObject("Canvas").AddComponent<engine::Canvas>(); });
  engine_->LoadScene("Next");
  EXPECT_EQ(&AdNetworks::Current(), hub_);
  auto order = engine::Canvas::ObjectsInDrawOrder();
  ASSERT_FALSE(order.empty());
  // The list starts with the canvas drawn first, which later ones cover. With the game's canvas at
  // the front, the ads stay above it even though that canvas was made by the new scene.
  EXPECT_EQ(order.front()->Name(), "Canvas");
}

struct VexalCase {
  const char* name;
  // The first two flags are the simulated device's settings; the third is the outcome expected of
  // them, true only if both are.
  bool supported;
  bool initialises;
  bool initialised;
};

class AdsVexalStartTest : public AdsNetworksTest, public ::testing::WithParamInterface<VexalCase> {};

TEST_P(AdsVexalStartTest, InitialisesOnlyWhereSupportedAndAllowed) {
  const VexalCase c = GetParam();
  AdsSettings::Defaults().vexal.supported = c.supported;
  AdsSettings::Defaults().vexal.initialises = c.initialises;
  Start();
  Vexal& vexal = Hub().GetVexal();
  EXPECT_EQ(vexal.IsSupported(), c.supported);
  vexal.Initialize("1234567", false);
  EXPECT_EQ(vexal.IsInitialized(), c.initialised);
  StepSeconds(2.1);
  EXPECT_EQ(vexal.IsReady("rewardedVideo"), c.initialised);
}

INSTANTIATE_TEST_SUITE_P(Devices, AdsVexalStartTest,
                         ::testing::Values(VexalCase{"Supported", true, true, true},
                                           VexalCase{"NotSupported", false, true, false},
                                           VexalCase{"InitialisationFails", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdsSettingsTest, ReadsAConfigFileAndRejectsABadOneWhole) {
  const testing_support::TempDir dir;
  const auto file = dir / "ads.json";
  {
    // Top-level values reach the networks first, then a network's own entry overrides them: Vexal
    // ends at fill 0.25 while Chartboost keeps 0.5. A pair for loadSeconds is minimum and maximum.
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before it is read.
    std::ofstream(file) << R"({"fill": 0.5, "loadSeconds": [0.5, 1.5], "rewardedSeconds": 3, "rewardedFailsAfter": 1,
      "networks": {"Vexal": {"supported": false, "fill": 0.25}, "AdMob": {"loadSeconds": 4}}})";
  }
  AdsSettings s;
  EXPECT_EQ(s.LoadFile(file), std::nullopt);
  EXPECT_DOUBLE_EQ(s.chartboost.fill, 0.5);
  EXPECT_DOUBLE_EQ(s.vexal.fill, 0.25);
  EXPECT_FALSE(s.vexal.supported);
  EXPECT_FLOAT_EQ(s.appLovin.loadSecondsMin, 0.5f);
  EXPECT_FLOAT_EQ(s.appLovin.loadSecondsMax, 1.5f);
  EXPECT_FLOAT_EQ(s.adMob.loadSecondsMin, 4.0f);
  EXPECT_FLOAT_EQ(s.rewardedSeconds, 3.0f);
  EXPECT_FLOAT_EQ(s.rewardedFailsAfter, 1.0f);

  // A value out of range, an unknown network, a wrong type and broken JSON. Each must be reported
  // and leave the built-in fill of 0.9 as it was.
  for (const char* bad : {R"({"fill": 1.5})", R"({"networks": {"Nowhere": {}}})", R"({"fill": "x"})", "[1,"}) {
    std::ofstream(file) << bad;
    AdsSettings t;
    EXPECT_NE(t.LoadFile(file), std::nullopt) << bad;
    EXPECT_DOUBLE_EQ(t.chartboost.fill, 0.9) << bad;
  }
  // Naming a missing file is a problem here, whereas Configure accepts a data folder without one.
  EXPECT_NE(AdsSettings().LoadFile(dir / "missing.json"), std::nullopt);
}

struct ConfigureCase {
  const char* name;
  const char* file;  // ads.json in the data folder, or none
  // Negative means that the option was not given.
  double fillOption;
  bool noAds;
  double fill;
  bool vexalSupported;
  bool problem;
};

class AdsConfigureTest : public ::testing::TestWithParam<ConfigureCase> {};

TEST_P(AdsConfigureTest, TheDataFolderFileThenTheCommandLine) {
  const ConfigureCase c = GetParam();
  const testing_support::TempDir dir;
  if (c.file) std::ofstream(dir / "ads.json") << c.file;
  AdsSettings s;
  // The file counts first, then a fill option replaces its value, and noAds overrides both: file
  // 0.25 and option 1.0 still end at 0, with Vexal unsupported.
  EXPECT_EQ(s.Configure(dir.Path().string(), c.fillOption, c.noAds, 7).has_value(), c.problem);
  EXPECT_DOUBLE_EQ(s.appLovin.fill, c.fill);
  EXPECT_EQ(s.vexal.supported, c.vexalSupported);
  EXPECT_EQ(s.seed, 7u);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, AdsConfigureTest,
    ::testing::Values(ConfigureCase{"Defaults", nullptr, -1.0, false, 0.9, true, false},
                      ConfigureCase{"File", R"({"fill": 0.25})", -1.0, false, 0.25, true, false},
                      ConfigureCase{"FillOptionOverFile", R"({"fill": 0.25})", 1.0, false, 1.0, true, false},
                      ConfigureCase{"NoAdsOverAll", R"({"fill": 0.25})", 1.0, true, 0.0, false, false},
                      ConfigureCase{"BadFileIgnored", R"({"fill": 2})", -1.0, false, 0.9, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
