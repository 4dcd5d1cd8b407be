/*
 * Shows banners, full-screen ads and rewarded videos from four ad networks and pays out the reward
 * of a completed video. StartScript binds one manager to the networks and has to run first, since
 * it finds the Game assets the entry points read. An entry point tries the networks in its own
 * order until one serves, and counters hold Chartboost, AppLovin and Vexal to AdRotateCount turns
 * each. A reward is named in bonusType before its video is asked for; completion raises
 * onRewardedVideoAd, whose handler ClaimBonus grants that reward and clears the name. The AdMob
 * banner gives way to Vexal's when it fails to load.
 */
#include "game/ads/AdsManager.h"

#include "BuildSettings.h"
#include "engine/ads/AdMobBanner.h"
#include "engine/ads/AdMobInterstitial.h"
#include "engine/ads/AdNetworks.h"
#include "engine/ads/AppLovin.h"
#include "engine/ads/Chartboost.h"
#include "engine/ads/Vexal.h"
#include "engine/device/Device.h"
#include "engine/device/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/core/Format.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/core/Saturating.h"
#include "game/menus/ConsolePages.h"
#include "game/persistence/GameData.h"
#include "game/play/Gameplay.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/GameAnimation.h"
#include "game/scoring/ScoreManager.h"

namespace game {

using engine::ads::AdMobBanner;
using engine::ads::AdMobInterstitial;
using engine::ads::AppLovin;
using engine::ads::Chartboost;
using engine::ads::Vexal;
using engine::ads::VexalShowResult;

// Static, so it outlives every manager. Handlers are keyed by the manager's address, which is why
// a manager has to take its own off before it goes.
AdActionEvent AdsManager::onRewardedVideoAd;
AdsManager* AdsManager::sharedInstance = nullptr;
const engine::ads::AdPosition AdsManager::bannerPosition = engine::ads::AdPosition::Bottom;
const std::string AdsManager::Vexal_Ads_Android_GAME_ID = build_settings::kVexalGameId;
const std::string AdsManager::Chartboost_APP_ID = build_settings::kChartboostAppId;
const std::string AdsManager::Chartboost_APP_SIGNATURE = build_settings::kChartboostAppSignature;

namespace {

// All Chartboost calls here share this one location, so an ad cached by one method is the ad
// another finds ready.
const std::string kLocation = Chartboost::kDefaultLocation;

// A platform that is neither Android nor iOS gets the fixed text below in place of an id; the
// caller still creates and loads its ad with it.
std::string AdUnitFor(const std::string& android, const std::string& ios) {
  if (engine::Device::IsAndroid()) return android;
  if (engine::Device::IsIOS()) return ios;
  return "unexpected_platform";
}

bool Contains(const std::string& text, const char* keyword) { return text.find(keyword) != std::string::npos; }

}  // namespace

AdsManager::AdsManager()
    : Admob_Android_Banner_ID(build_settings::kAdmobAndroidBannerId),
      Admob_Android_Interestitial_ID(build_settings::kAdmobAndroidInterstitialId),
      AppLovin_SDK_KEY(build_settings::kAppLovinSdkKey),
      alive_(std::make_shared<bool>(true)) {}

AdsManager::~AdsManager() {
  // Never leave the process-wide event or the networks pointing at a manager that is gone.
  onRewardedVideoAd.Remove(this);
  if (sharedInstance == this) sharedInstance = nullptr;
}

// False for the first manager, which finds no shared one, and for the shared one itself. A shared
// manager already marked as destroyed does not count either, so a new one can take its place.
bool AdsManager::IsDuplicate() const {
  return sharedInstance && sharedInstance != this && !sharedInstance->gameObject().IsDestroyed();
}

// ---- Start-up -------------------------------------------------------------------------------------

void AdsManager::StartScript() {
  if (IsDuplicate()) {
    // The scene was reloaded and the manager that survived it goes on: it starts again in this scene,
    // and this one stays out of the way, so only one manager is bound to the networks and the reward.
    sharedInstance->StartScript();
    return;
  }
  engine::Log::Info("Script: AdsManager loaded.");
  // Looked up on every start, because a manager that survived a scene load needs the assets of the
  // scene it is now in. The settings and data read further down depend on it.
  Game = gameObject().scene().FindObjectOfType<GameAssets>();
  GameContinueCtr = 0;
  sharedInstance = this;
  // Only a root object can outlive a scene load with its subtree intact.
  if (!gameObject().transform().Parent()) gameObject().DontDestroyOnLoad();

  // Listening begins before the network is initialised, so that an event sent during
  // initialisation is not missed.
  Vexal::Instance().AddListener(this);
  InitVexalAds();

  AppLovin& appLovin = AppLovin::Instance();
  appLovin.SetSdkKey(AppLovin_SDK_KEY);
  appLovin.InitializeSdk();
  appLovin.SetUnityAdListener(gameObject().Name());

  Chartboost::Instance().Create(Chartboost_APP_ID, Chartboost_APP_SIGNATURE);
  // Start-up runs in the scene's creation step, before this component's own enable hook.
  if (!chartboostSubscribed_ && IsActiveAndEnabled()) OnEnable();

  // Ads are requested at once by the calls below, and this second pass two seconds later asks
  // again for those that are not ready by then.
  Invoke(Guarded([this] { CacheEverything(); }), 2.0f);
  SharedInstance()->CacheEverything();
  SharedInstance()->CacheRewardedVideos();

  onRewardedVideoAd.Remove(this);
  onRewardedVideoAd.Add(this, [this](AdStatus status, const std::string& msg) { ClaimBonus(status, msg); });

  GameSettings& settings = *Game->settings;
  GameData& data = *Game->data;
  // Zero means that no time was saved yet. Without this, the first game over would measure its
  // interval from zero and show an ad straight away.
  if (data.GetInt(SavedFields::AdLastRun) == 0) data.SetInt(SavedFields::AdLastRun, settings.CurrentTime());
  // Ends a character upgrade whose time has run out. With a duration of 3600 and an upgrade taken
  // at 1000, a current time of 4600 gives 0 and keeps it, and 4601 gives -1 and clears both
  // fields. The sum is done in 64 bits so that it cannot wrap.
  if (std::int64_t{settings.adsPassiveDuration} + data.GetInt(SavedFields::AdCharUpgTime) - settings.CurrentTime() <
      0) {
    data.SetInt(SavedFields::AdisCharUpg, 0);
    data.SetInt(SavedFields::AdCharUpgTime, 0);
  }
  ShowAdmobBanner();
}

AdsManager* AdsManager::SharedInstance() { return sharedInstance; }

void AdsManager::OnEnable() {
  // Runs both from StartScript and as the component's own hook, so the flag keeps the second call
  // from subscribing again. A duplicate stays unsubscribed, or each Chartboost event would be
  // handled twice.
  if (chartboostSubscribed_ || IsDuplicate()) return;
  Chartboost& cb = Chartboost::Instance();
  cb.didFailToLoadInterstitial.Subscribe(
      this, Guarded([this](const std::string& l, const std::string& e) { didFailToLoadInterstitial(l, e); }));
  cb.didCacheInterstitial.Subscribe(this, Guarded([this](const std::string& l) { didCacheInterstitial(l); }));
  cb.didFailToLoadRewardedVideo.Subscribe(
      this, Guarded([this](const std::string& l, const std::string& e) { didFailToLoadRewardedVideo(l, e); }));
  cb.didCacheRewardedVideo.Subscribe(this, Guarded([this](const std::string& l) { didCacheRewardedVideo(l); }));
  cb.didCompleteRewardedVideo.Subscribe(
      this, Guarded([this](const std::string& l, int reward) { didCompleteRewardedVideo(l, reward); }));
  cb.didDismissRewardedVideo.Subscribe(this, Guarded([this](const std::string& l) { didDismissRewardedVideo(l); }));
  chartboostSubscribed_ = true;
}

void AdsManager::OnDisable() {
  if (!chartboostSubscribed_) return;
  // Cleared even when the networks are gone, so that a later OnEnable subscribes afresh.
  chartboostSubscribed_ = false;
  // In teardown the networks may already be gone; never make them anew here.
  engine::ads::AdNetworks* networks = engine::ads::AdNetworks::CurrentOrNull();
  if (!networks) return;
  Chartboost& cb = networks->GetChartboost();
  cb.didFailToLoadInterstitial.Unsubscribe(this);
  cb.didCacheInterstitial.Unsubscribe(this);
  cb.didFailToLoadRewardedVideo.Unsubscribe(this);
  cb.didCacheRewardedVideo.Unsubscribe(this);
  cb.didCompleteRewardedVideo.Unsubscribe(this);
  cb.didDismissRewardedVideo.Unsubscribe(this);
}

void AdsManager::OnDestroy() {
  alive_.reset();
  onRewardedVideoAd.Remove(this);
  // With the shared pointer empty, the next manager to start is no duplicate and binds itself to
  // the networks.
  if (sharedInstance == this) sharedInstance = nullptr;
  if (engine::ads::AdNetworks* networks = engine::ads::AdNetworks::CurrentOrNull())
    networks->GetVexal().RemoveListener(this);
  if (admobInterstitialAd) admobInterstitialAd->Destroy();
  if (admobBannerView) {
    AddLog("Destroying Admob banner");
    admobBannerView->Destroy();
    admobBannerView.reset();
  }
}

void AdsManager::InitVexalAds() {
  Vexal& vexal = Vexal::Instance();
  if (!vexal.IsSupported()) {
    AddLog("Vexal Ads Platform not supported");
    return;
  }
  AddLog("Initializing Vexal Ads");
  vexal.Initialize(Vexal_Ads_Android_GAME_ID, false);
}

void AdsManager::CacheEverything() {
  Chartboost& cb = Chartboost::Instance();
  // Each network is asked only when it has nothing ready, so repeated calls do not throw away a
  // loaded ad.
  if (!cb.HasInterstitial(kLocation)) cb.CacheInterstitial(kLocation);
  AppLovin& appLovin = AppLovin::Instance();
  if (!appLovin.HasPreloadedInterstitial()) appLovin.PreloadInterstitial();
  if (!admobInterstitialAd || !admobInterstitialAd->IsLoaded()) RequestAdmobInterstitial();
}

void AdsManager::CacheRewardedVideos() {
  if (engine::Device::PlatformName() == "OSXEditor") return;
  Chartboost& cb = Chartboost::Instance();
  if (!cb.HasRewardedVideo(kLocation)) cb.CacheRewardedVideo(kLocation);
  AppLovin& appLovin = AppLovin::Instance();
  if (!appLovin.IsIncentInterstitialReady()) appLovin.LoadIncentInterstitial();
}

void AdsManager::RequestAdmobInterstitial() {
  const std::string id = AdUnitFor(Admob_Android_Interestitial_ID, Admob_iOS_Interestitial_ID);
  admobInterstitialAd = AdMobInterstitial::Create(id);
  // Subscribed before LoadAd, so that a result delivered during that call is heard as well.
  admobInterstitialAd->OnAdLoaded.Subscribe(this, Guarded([this] { HandleInterstitialAdLoaded(); }));
  admobInterstitialAd->OnAdFailedToLoad.Subscribe(
      this, Guarded([this](const std::string& m) { HandleInterstitialAdFailedToLoad(m); }));
  admobInterstitialAd->LoadAd(engine::ads::AdRequest{});
}

// ---- Attempts on one network ------------------------------------------------------------------------

// The one rule of the Chartboost and AppLovin attempts: nothing once the network has served its share;
// otherwise a ready ad is counted and shown, and a network without one is asked to load it.
template <class Ready, class Show, class Load>
bool AdsManager::ShowCapped(int& counter, const char* message, Ready ready, Show show, Load load) {
  // Were AdRotateCount 3, the network would serve while the counter is 0, 1 or 2 and decline from
  // 3 on, without logging or loading, until the counter is reset. That lets the next network in
  // the list have its turns.
  if (counter >= AdRotateCount) return false;
  AddLog(message);
  if (ready()) {
    // Counted before the ad is shown, so a callback that runs during show() already sees this turn
    // as used.
    counter += 1;
    show();
    return true;
  }
  // The loaded ad is for a later attempt; this one declines at once so that the caller can move on
  // to the next network.
  load();
  return false;
}

bool AdsManager::ShowChartboostFullscreenAd() {
  Chartboost& cb = Chartboost::Instance();
  return ShowCapped(
      ChartIntVid, "Showing chart boost full screen ad", [&] { return cb.HasInterstitial(kLocation); },
      [&] { cb.ShowInterstitial(kLocation); }, [&] { cb.CacheInterstitial(kLocation); });
}

bool AdsManager::ShowAppLovinFullScreenAd() {
  AppLovin& appLovin = AppLovin::Instance();
  return ShowCapped(
      ApLovIntVid, "Showing applovin fullscreen ad", [&] { return appLovin.HasPreloadedInterstitial(); },
      [&] { appLovin.ShowInterstitial(); }, [&] { appLovin.PreloadInterstitial(); });
}

bool AdsManager::ShowChartboostRewardedVideoAd() {
  Chartboost& cb = Chartboost::Instance();
  return ShowCapped(
      ChartRewVid, "Showing chartboost rewarded video", [&] { return cb.HasRewardedVideo(kLocation); },
      [&] { cb.ShowRewardedVideo(kLocation); }, [&] { cb.CacheRewardedVideo(kLocation); });
}

bool AdsManager::ShowAppLovinRewardedVideoAd() {
  AppLovin& appLovin = AppLovin::Instance();
  return ShowCapped(
      ApLovRewVid, "Showing applovin rewarded video", [&] { return appLovin.IsIncentInterstitialReady(); },
      [&] { appLovin.ShowRewardedInterstitial(); }, [&] { appLovin.LoadIncentInterstitial(); });
}

bool AdsManager::ShowVexalAd() {
  if (VexalIntVid >= AdRotateCount) return false;
  Vexal& vexal = Vexal::Instance();
  AddLog("Showing vexal ad");
  AddLog("IsInitialized" + FormatBool(vexal.IsInitialized()));
  AddLog("IsInterstitial ready: " + FormatBool(vexal.IsReady(Vexal_Ads_VIDEO_PLACEMENT_ID)));
  // Initialisation is started again but not waited for: the attempt declines without using up a
  // turn, and a later one may find the network ready.
  if (!vexal.IsInitialized()) {
    InitVexalAds();
    return false;
  }
  if (vexal.IsReady(Vexal_Ads_VIDEO_PLACEMENT_ID))
    vexal.Show(Vexal_Ads_VIDEO_PLACEMENT_ID, Guarded([this](VexalShowResult r) { HandleShowResult(r); }));
  VexalIntVid += 1;
  return true;
}

bool AdsManager::ShowVexalRewardedVideoAd() {
  if (VexalRewVid >= AdRotateCount) return false;
  AddLog("Showing vexal rewarded video");
  Vexal& vexal = Vexal::Instance();
  if (!vexal.IsInitialized()) {
    InitVexalAds();
    return false;
  }
  // A video that is not ready costs no turn, so the counter covers only videos handed over to be
  // shown.
  if (!vexal.IsReady(Vexal_Ads_REWARDED_VIDEO_PLACEMENT_ID)) return false;
  VexalRewVid += 1;
  vexal.Show(Vexal_Ads_REWARDED_VIDEO_PLACEMENT_ID,
             Guarded([this](VexalShowResult r) { HandleRewardedVideoShowResult(r); }));
  return true;
}

// Has no counter, so this network can serve as often as it has an ad loaded. At the end of a list
// it catches what the capped networks decline.
bool AdsManager::ShowAdmobFullscreenAd() {
  AddLog("Showing admob fullscreen ad");
  if (!admobInterstitialAd) {
    RequestAdmobInterstitial();
    return false;
  }
  if (admobInterstitialAd->IsLoaded()) {
    admobInterstitialAd->Show();
    return true;
  }
  // Loads into the same object, so the subscriptions made in RequestAdmobInterstitial stay in
  // force.
  admobInterstitialAd->LoadAd(engine::ads::AdRequest{});
  return false;
}

// ---- Entry points ------------------------------------------------------------------------------------

bool AdsManager::FirstServed(std::initializer_list<Attempt> attempts) {
  // The order of the list is the order of preference. Networks after the first that serves are not
  // touched, while one that declines may have started loading an ad on the way, so a failed round
  // still prepares the next.
  for (Attempt attempt : attempts)
    if ((this->*attempt)()) return true;
  return false;
}

void AdsManager::ShowBestFullscreenAd() {
  AddLog("Showing best full screen ad");
  FirstServed({&AdsManager::ShowChartboostFullscreenAd, &AdsManager::ShowAppLovinFullScreenAd, &AdsManager::ShowVexalAd,
               &AdsManager::ShowAdmobFullscreenAd});
}

void AdsManager::ShowGameLaunchAd() {
  AddLog("Showing game launch ad");
  FirstServed({&AdsManager::ShowChartboostFullscreenAd, &AdsManager::ShowAppLovinFullScreenAd, &AdsManager::ShowVexalAd,
               &AdsManager::ShowAdmobFullscreenAd});
}

void AdsManager::ShowReturnToMainMenuAd() {
  AddLog("Showing return to main menu ad");
  // AppLovin goes ahead of Chartboost here. Both draw on the same counters as the other
  // full-screen entry points, so a turn used here is missing there.
  FirstServed({&AdsManager::ShowAppLovinFullScreenAd, &AdsManager::ShowChartboostFullscreenAd, &AdsManager::ShowVexalAd,
               &AdsManager::ShowAdmobFullscreenAd});
}

void AdsManager::ShowMoreAppsCloseAd() {
  AddLog("Showing more apps close ad");
  // With the uncapped network in front, the other three are asked only while it has no ad loaded.
  FirstServed({&AdsManager::ShowAdmobFullscreenAd, &AdsManager::ShowChartboostFullscreenAd,
               &AdsManager::ShowAppLovinFullScreenAd, &AdsManager::ShowVexalAd});
}

void AdsManager::ShowGameOverAd() {
  GameSettings& settings = *Game->settings;
  GameData& data = *Game->data;
  // Wide, so that no saved time can make the difference wrap.
  const std::int64_t elapsed = std::int64_t{settings.CurrentTime()} - data.GetInt(SavedFields::AdLastRun);
  // With an interval of 120, an elapsed time of 120 shows nothing and 121 shows an ad.
  if (settings.adsGameOverInterval < static_cast<float>(elapsed)) {
    AddLog("Showing game over ad");
    if (!FirstServed({&AdsManager::ShowVexalAd, &AdsManager::ShowChartboostFullscreenAd,
                      &AdsManager::ShowAppLovinFullScreenAd})) {
      // All three declined, because their turns are used up or nothing was ready. The full-screen
      // counters start over, which opens a new round for every entry point, and AdMob is tried
      // before Vexal gets another turn.
      VexalIntVid = 0;
      ChartIntVid = 0;
      ApLovIntVid = 0;
      FirstServed({&AdsManager::ShowAdmobFullscreenAd, &AdsManager::ShowVexalAd});
    }
    // The interval starts again even if no network served, so the next attempt waits its full
    // length.
    data.SetInt(SavedFields::AdLastRun, settings.CurrentTime());
  } else if (elapsed < 0) {
    // The clock was set back: with a saved time of 5000 and a current time of 3000, ads would stay
    // away until the clock had passed 5000 again. Saving the current time limits the wait to one
    // interval.
    data.SetInt(SavedFields::AdLastRun, settings.CurrentTime());
  } else {
    AddLog("Ad last run: " +
           std::to_string(std::int64_t{settings.CurrentTime()} - data.GetInt(SavedFields::AdLastRun)));
  }
}

bool AdsManager::ShowBestRewardedVideo() {
  AddLog("Showing best rewarded video");
  if (FirstServed({&AdsManager::ShowChartboostRewardedVideoAd, &AdsManager::ShowVexalRewardedVideoAd,
                   &AdsManager::ShowAppLovinRewardedVideoAd}))
    return true;
  // A new round begins, but only Chartboost is asked again in this call; the other two take part
  // from the next call on. CanShowRewardedVideo mirrors this, so change the two together.
  VexalRewVid = 0;
  ChartRewVid = 0;
  ApLovRewVid = 0;
  return ShowChartboostRewardedVideoAd();
}

bool AdsManager::CanShowRewardedVideo() const {
  // A ready Chartboost video is shown capped or not: once all three decline, the reset asks it again.
  if (Chartboost::Instance().HasRewardedVideo(kLocation)) return true;
  const Vexal& vexal = Vexal::Instance();
  // Unlike Chartboost, this network gets no second chance after the reset, so a ready video counts
  // only while it has turns left. The same holds for AppLovin below.
  if (VexalRewVid < AdRotateCount && vexal.IsInitialized() && vexal.IsReady(Vexal_Ads_REWARDED_VIDEO_PLACEMENT_ID))
    return true;
  return ApLovRewVid < AdRotateCount && AppLovin::Instance().IsIncentInterstitialReady();
}

// ---- Banner --------------------------------------------------------------------------------------------

void AdsManager::ShowAdmobBanner() {
  AddLog("Showing Admob Banner");
  // Set before the request, because the banner loads later and HandleBannerAdLoaded goes by this
  // flag to show or hide it.
  canShowBanner = true;
  if (!admobBannerView) {
    RequestBanner(bannerPosition);
    return;
  }
  Vexal::Instance().HideBanner();
  admobBannerView->Show();
}

void AdsManager::HideAdmobBanner() {
  AddLog("Hiding admob banner");
  // Recorded even without a banner, so that one still loading is hidden when it arrives.
  canShowBanner = false;
  if (admobBannerView) admobBannerView->Hide();
}

void AdsManager::RequestBanner(engine::ads::AdPosition /*position*/) {
  AddLog("Requesting banner");
  const std::string id = AdUnitFor(Admob_Android_Banner_ID, Admob_iOS_Banner_ID);
  // The handlers act on whatever admobBannerView holds at the time. Left subscribed, a late
  // failure of the old banner would destroy the new one.
  if (admobBannerView) {
    admobBannerView->OnAdLoaded.Unsubscribe(this);
    admobBannerView->OnAdFailedToLoad.Unsubscribe(this);
  }
  admobBannerView = AdMobBanner::Create(id, engine::ads::AdSize::Banner(), engine::ads::AdPosition::Bottom);
  admobBannerView->OnAdLoaded.Subscribe(this, Guarded([this] { HandleBannerAdLoaded(); }));
  admobBannerView->OnAdFailedToLoad.Subscribe(this,
                                              Guarded([this](const std::string& m) { HandleBannerAdFailedToLoad(m); }));
  admobBannerView->LoadAd(engine::ads::AdRequest{});
}

void AdsManager::HandleBannerAdLoaded() {
  if (admobBannerView) {
    if (canShowBanner) {
      // The two banners share the bottom of the screen, so Vexal's goes before this one appears.
      Vexal::Instance().HideBanner();
      admobBannerView->Show();
    } else {
      admobBannerView->Hide();
    }
  }
  AddLog("Admob Banner HandleAdLoaded event received.");
}

void AdsManager::HandleBannerAdFailedToLoad(const std::string& message) {
  AddLog("Admob Banner Failed to load: " + message);
  AddLog("Destroying and nullifying admob");
  if (admobBannerView) admobBannerView->Destroy();
  // Emptied so that the next ShowAdmobBanner requests a new banner instead of showing the
  // destroyed one.
  admobBannerView.reset();
  ShowVexalBanner();
}

void AdsManager::ShowVexalBanner() {
  AddLog("Showing vexal banner ad");
  Vexal& vexal = Vexal::Instance();
  if (vexal.IsReady(Vexal_Ads_BANNER_PLACEMENT_ID)) {
    AddLog("Vexal banner ad ready");
    // Also clears canShowBanner, so an AdMob banner that loads later stays hidden and does not
    // cover this one.
    HideAdmobBanner();
    vexal.SetBannerPosition(engine::ads::VexalBannerPosition::BottomCenter);
    vexal.ShowBanner(Vexal_Ads_BANNER_PLACEMENT_ID);
    return;
  }
  StartCoroutine(RepeatBannerCycle());
}

// Keeps trying while neither network has a banner: after the wait ShowAdmobBanner makes a new
// request, and if that fails, HandleBannerAdFailedToLoad leads back here through ShowVexalBanner.
engine::Coroutine AdsManager::RepeatBannerCycle() {
  AddLog("Vexal banner ad not ready");
  AddLog("Repeating cycle");
  co_await engine::Wait{30.0f};
  ShowAdmobBanner();
  Vexal::Instance().HideBanner();
}

// ---- Rewards -------------------------------------------------------------------------------------------

void AdsManager::AddCoins() {
  // Named before the video is asked for, because ClaimBonus learns from bonusType alone what a
  // completed video pays for.
  bonusType = "AddCoins";
  SharedInstance()->ShowBestRewardedVideo();
}

void AdsManager::UpgradeChar() {
  bonusType = "Upgrade";
  SharedInstance()->ShowBestRewardedVideo();
}

void AdsManager::Continuegame() {
  engine::Log::Info("Continuing with the game");
  // Two flags, each read and cleared by its own owner at its own time: play's by the end of the continue
  // countdown, the score's by the next landing, which then counts no skip.
  Game->play->isGameContinue = true;
  Game->score->ResetCounters();
  Game->score->isGameContinue = true;
  bonusType = "Continue";
  // When no video could be shown, no end-of-video callback will follow, so the offer has to be
  // withdrawn here.
  if (!SharedInstance()->ShowBestRewardedVideo()) WithdrawContinue();
}

// A continue that was not granted by the time its video left the screen never will be.
void AdsManager::RewardedVideoEnded() {
  // Relies on ClaimBonus having run first: a granted continue has emptied bonusType, so finding
  // the name still here means that the video ended without completing. Coins and upgrades need no
  // such step, since nothing was changed ahead of them.
  if (bonusType == "Continue") WithdrawContinue();
}

// The offer then ends in the game-over page as if it had not been taken up, and no later video grants
// a continue to a game that has ended.
void AdsManager::WithdrawContinue() {
  // Once this is empty, a completion that arrives late falls through ClaimBonus without granting
  // anything.
  bonusType = "";
  Game->play->WithdrawContinue();
}

void AdsManager::ClaimBonus(AdStatus status, const std::string& msg) {
  AddLog(AdStatusName(status) + msg);
  // A skipped or failed video leaves bonusType as it is; for a continue, RewardedVideoEnded then
  // does the withdrawing.
  if (status != AdStatus::Completed) return;
  if (bonusType == "Continue") {
    GameContinueCtr += 1;
    Game->anime->Reload();
    Game->play->Reload(true);
  } else if (bonusType == "AddCoins") {
    Game->data->SetInt(SavedFields::Coins,
                       SaturatingAdd(Game->data->GetInt(SavedFields::Coins), Game->settings->adsBonusCoins));
    Game->page->UpdateUpgradePage();
    Game->audio->BuyUpgrades();
  } else if (bonusType == "Upgrade") {
    Game->go_AdsCharUpgrade->SetActive(false);
    Game->data->SetInt(SavedFields::AdisCharUpg, 1);
    // The start of the upgrade's limited time. StartScript compares it with adsPassiveDuration and
    // clears both fields once that has passed.
    Game->data->SetInt(SavedFields::AdCharUpgTime, Game->settings->CurrentTime());
    Game->anime->UpdateCharPassiveTimer();
  } else {
    return;
  }
  // One video pays once: a second completion report finds no name and returns above.
  bonusType = "";
}

// ---- Network callbacks ---------------------------------------------------------------------------------

void AdsManager::didFailToLoadInterstitial(const std::string& location, const std::string& error) {
  AddLog("CB didFailToLoadInterstitial: " + error + " at location " + location);
}

void AdsManager::didCacheInterstitial(const std::string& location) { AddLog("CB didCacheInterstitial: " + location); }

void AdsManager::didFailToLoadRewardedVideo(const std::string& location, const std::string& error) {
  AddLog("CB didFailToLoadRewardedVideo: " + error + " at location " + location);
}

void AdsManager::didCacheRewardedVideo(const std::string& location) { AddLog("CB didCacheRewardedVideo: " + location); }

// The amount the network reports is only logged; the coins paid come from adsBonusCoins in the
// settings.
void AdsManager::didCompleteRewardedVideo(const std::string& location, int reward) {
  AddLog("CB didCompleteRewardedVideo: reward " + std::to_string(reward) + " at location " + location);
  if (onRewardedVideoAd.HasHandlers())
    onRewardedVideoAd.Raise(AdStatus::Completed, "CB Rewarded Video Ad was successfully Completed.");
}

void AdsManager::didDismissRewardedVideo(const std::string& location) {
  AddLog("CB didDismissRewardedVideo: " + location);
  // The completion has to be reported before the dismissal, as a continue still pending at this
  // point is withdrawn.
  RewardedVideoEnded();
}

// AppLovin reports everything as text, sorted here by keyword: the first chain handles full-screen
// ads, the second rewarded videos. When either kind is hidden, the next one is loaded straight
// away so that it can be ready for a later attempt.
void AdsManager::onAppLovinEventReceived(const std::string& ev) {
  if (Contains(ev, "DISPLAYEDINTER"))
    AddLog("AppLovin Shown");
  else if (Contains(ev, "HIDDENINTER"))
    AppLovin::Instance().PreloadInterstitial();
  else if (Contains(ev, "LOADEDINTER"))
    AddLog("AppLovin interstitial ad was successfully loaded");
  else if (ev == "LOADINTERFAILED")
    AddLog("AppLovin interstitial ad failed to load.");

  if (Contains(ev, "REWARDAPPROVEDINFO")) {
    AddLog("didCompleteRewardedVideo");
    if (onRewardedVideoAd.HasHandlers())
      onRewardedVideoAd.Raise(AdStatus::Completed, "AppLovin Rewarded Video Ad was successfully Completed.");
  } else if (Contains(ev, "LOADEDREWARDED")) {
    AddLog("AppLovin didCacheRewardedVideo: ");
  } else if (Contains(ev, "LOADREWARDEDFAILED")) {
    AddLog("AppLovin didFailToLoadRewardedVideo");
  } else if (Contains(ev, "HIDDENREWARDED")) {
    AppLovin::Instance().LoadIncentInterstitial();
    // The approval is a separate event and has to come before this one for a continue to be
    // granted.
    RewardedVideoEnded();
  }
}

void AdsManager::HandleInterstitialAdLoaded() { AddLog("Admob Interstitial HandleAdLoaded event received."); }

void AdsManager::HandleInterstitialAdFailedToLoad(const std::string& message) {
  AddLog("Admob Interstitial Failed to load: " + message);
}

// Full-screen ads carry no reward, so the result is only logged and bonusType is left alone.
void AdsManager::HandleShowResult(VexalShowResult result) {
  switch (result) {
    case VexalShowResult::Failed:
      AddLog("Vexal Ad failed to be shown.");
      break;
    case VexalShowResult::Skipped:
      AddLog("Vexal Ad was skipped before reaching the end.");
      break;
    case VexalShowResult::Finished:
      AddLog("Vexal Ad was successfully shown.");
      break;
  }
}

// A finished video raises Completed, ClaimBonus grants the reward and empties bonusType, and
// RewardedVideoEnded finds nothing to do. A skipped one raises Skipped, which ClaimBonus ignores,
// and RewardedVideoEnded then withdraws a pending continue. The event therefore has to be raised
// before the end is reported.
void AdsManager::HandleRewardedVideoShowResult(VexalShowResult result) {
  AdStatus status = AdStatus::Failed;
  std::string logged = "Vexal Rewarded Video Ad failed to be shown.";
  std::string raised = logged;
  if (result == VexalShowResult::Skipped) {
    status = AdStatus::Skipped;
    logged = raised = "Vexal Rewarded Video Ad was skipped before reaching the end.";
  } else if (result == VexalShowResult::Finished) {
    status = AdStatus::Completed;
    logged = "Vexal Rewarded Video Ad was successfully shown.";
    raised = "Vexal Rewarded Video Ad was successfully Completed.";
  }
  AddLog(logged);
  if (onRewardedVideoAd.HasHandlers()) onRewardedVideoAd.Raise(status, raised);
  RewardedVideoEnded();
}

void AdsManager::OnVexalAdsReady(const std::string& /*placementId*/) {}

// The listener hears of a finished video in addition to the callback given to Show. Whichever
// comes first grants the reward, and the other finds bonusType empty.
void AdsManager::OnVexalAdsDidFinish(const std::string& /*placementId*/, VexalShowResult result) {
  if (result == VexalShowResult::Finished)
    onRewardedVideoAd.Raise(AdStatus::Completed, "Vexal Rewarded Video Ad was successfully Completed.");
}

void AdsManager::OnVexalAdsDidError(const std::string& message) { AddLog(message); }

void AdsManager::OnVexalAdsDidStart(const std::string& placementId) { AddLog(placementId); }

// ---- Logging ---------------------------------------------------------------------------------------------

void AdsManager::AddLog(const std::string& text) {
  // Leaves before any text is built up on screen. Game is tested below because messages can be
  // logged before StartScript has found the assets.
  if (!engine::Log::Enabled()) return;
  // The on-screen logger follows the game's log switch; --log alone writes to standard error only.
  if (engine::Log::SwitchedOn() && Game && Game->txt_logger)
    Game->txt_logger->SetText(Game->txt_logger->GetText() + text + "\n");
  if (InternalLoggingEnabled) engine::Log::Info(text);
}

}  // namespace game
