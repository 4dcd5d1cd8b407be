#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/ads/AppLovinEventReceiver.h"
#include "engine/ads/VexalListener.h"
#include "engine/loop/Coroutine.h"
#include "engine/scene/Component.h"
#include "game/ads/AdActionEvent.h"
#include "game/ads/AdStatus.h"

namespace engine::ads {
class AdMobInterstitial;
class AdMobBanner;
enum class AdPosition;
}  // namespace engine::ads

namespace game {

class GameAssets;

// Puts ads of the four networks in front of the player, choosing the network for every request, keeps a
// banner at the bottom, and grants what completed rewarded videos earn (coins, a continue, the boost).
class AdsManager : public engine::Component,
                   public engine::ads::VexalListener,
                   public engine::ads::AppLovinEventReceiver {
 public:
  AdsManager();
  ~AdsManager() override;

  GameAssets* Game = nullptr;
  // The reward event, shared by the whole process.
  static AdActionEvent onRewardedVideoAd;
  std::string bonusType;
  bool InternalLoggingEnabled = true;
  bool canShowBanner = false;
  static AdsManager* sharedInstance;
  std::shared_ptr<engine::ads::AdMobInterstitial> admobInterstitialAd;
  std::shared_ptr<engine::ads::AdMobBanner> admobBannerView;
  int GameContinueCtr = 0;
  std::string Admob_Android_Banner_ID;
  std::string Admob_Android_Interestitial_ID;
  std::string AppLovin_SDK_KEY;
  int VexalIntVid = 0;
  int ChartIntVid = 0;
  int ApLovIntVid = 0;
  int VexalRewVid = 0;
  int ChartRewVid = 0;
  int ApLovRewVid = 0;
  int AdRotateCount = 3;

  static constexpr const char* Admob_iOS_Banner_ID = "38_Characters_iOS_Banner_ID_Here";
  static constexpr const char* Admob_iOS_Interestitial_ID = "38_Characters_iOS_Interstitial_ID_Here";
  static constexpr const char* Vexal_Ads_VIDEO_PLACEMENT_ID = "InterstitialVideo";
  static constexpr const char* Vexal_Ads_REWARDED_VIDEO_PLACEMENT_ID = "rewardedVideo";
  static constexpr const char* Vexal_Ads_BANNER_PLACEMENT_ID = "Banner";
  static const engine::ads::AdPosition bannerPosition;
  // Account settings of the build.
  static const std::string Vexal_Ads_Android_GAME_ID;
  static const std::string Chartboost_APP_ID;
  static const std::string Chartboost_APP_SIGNATURE;

  void StartScript();
  static AdsManager* SharedInstance();

  void CacheEverything();
  void CacheRewardedVideos();

  // Full-screen entry points.
  void ShowGameOverAd();
  void ShowGameLaunchAd();
  void ShowBestFullscreenAd();
  void ShowMoreAppsCloseAd();
  void ShowReturnToMainMenuAd();
  bool ShowBestRewardedVideo();
  // Whether ShowBestRewardedVideo would show a video now; asks nothing of the networks.
  bool CanShowRewardedVideo() const;

  // Attempts on one network: true when counted as served.
  bool ShowChartboostFullscreenAd();
  bool ShowAppLovinFullScreenAd();
  bool ShowVexalAd();
  bool ShowAdmobFullscreenAd();
  bool ShowChartboostRewardedVideoAd();
  bool ShowVexalRewardedVideoAd();
  bool ShowAppLovinRewardedVideoAd();

  // Banner.
  void ShowAdmobBanner();
  void HideAdmobBanner();
  void ShowVexalBanner();
  void HandleBannerAdLoaded();
  void HandleBannerAdFailedToLoad(const std::string& message);

  // Rewards.
  void AddCoins();
  void UpgradeChar();
  void Continuegame();
  void ClaimBonus(AdStatus status, const std::string& msg);

  // Network callbacks.
  void didFailToLoadInterstitial(const std::string& location, const std::string& error);
  void didCacheInterstitial(const std::string& location);
  void didFailToLoadRewardedVideo(const std::string& location, const std::string& error);
  void didCacheRewardedVideo(const std::string& location);
  void didCompleteRewardedVideo(const std::string& location, int reward);
  void didDismissRewardedVideo(const std::string& location);
  void onAppLovinEventReceived(const std::string& ev) override;
  void HandleInterstitialAdLoaded();
  void HandleInterstitialAdFailedToLoad(const std::string& message);
  void HandleShowResult(engine::ads::VexalShowResult result);
  void HandleRewardedVideoShowResult(engine::ads::VexalShowResult result);
  void OnVexalAdsReady(const std::string& placementId) override;
  void OnVexalAdsDidFinish(const std::string& placementId, engine::ads::VexalShowResult result) override;
  void OnVexalAdsDidError(const std::string& message) override;
  void OnVexalAdsDidStart(const std::string& placementId) override;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // One attempt on one network: true when it counts as served.
  using Attempt = bool (AdsManager::*)();
  // Makes the attempts in order and stops at the first that is served; true if one was.
  bool FirstServed(std::initializer_list<Attempt> attempts);
  template <class Ready, class Show, class Load>
  bool ShowCapped(int& counter, const char* message, Ready ready, Show show, Load load);
  void InitVexalAds();
  void RequestAdmobInterstitial();
  void RequestBanner(engine::ads::AdPosition position);
  void AddLog(const std::string& text);
  engine::Coroutine RepeatBannerCycle();
  // A rewarded video has left the screen, after its completion if it completed.
  void RewardedVideoEnded();
  // The continue asked for will not come: the game goes on to its game over.
  void WithdrawContinue();
  // A manager built by a reload of the scene while the one that survived it is still live.
  bool IsDuplicate() const;
  // Wraps a network callback so it is dropped once this manager is gone.
  template <class F>
  auto Guarded(F f) {
    std::weak_ptr<bool> alive = alive_;
    return [alive, f](auto&&... args) {
      if (!alive.expired()) f(std::forward<decltype(args)>(args)...);
    };
  }

  std::shared_ptr<bool> alive_;
  bool chartboostSubscribed_ = false;
};

}  // namespace game
