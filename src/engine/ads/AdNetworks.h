#pragma once

#include <memory>
#include <random>
#include <vector>

#include "engine/ads/AdsSettings.h"

namespace engine {
class GameObject;
class Engine;
}  // namespace engine

namespace engine::ads {

class Chartboost;
class AppLovin;
class AdMobInterstitial;
class AdMobBanner;
class Vexal;
class AdOverlay;
class AdBannerStrip;

// The four simulated ad networks of one running engine, their overlay and banner strip, on a canvas of
// their own above the game that survives scene loads. Everything runs in real (unscaled) seconds and
// nothing leaves the machine. Created on first use; gone with the engine.
class AdNetworks {
 public:
  // The canvas object that holds the widgets (made by the host).
  AdNetworks(Engine& engine, GameObject& canvas);
  ~AdNetworks();
  AdNetworks(const AdNetworks&) = delete;
  AdNetworks& operator=(const AdNetworks&) = delete;

  // The networks of the running engine, made at the first call.
  static AdNetworks& Current();
  static std::shared_ptr<AdNetworks> CurrentShared();
  // None when the running engine has none (never makes them: for teardown paths).
  static AdNetworks* CurrentOrNull();

  AdsSettings& Settings() { return settings_; }
  Chartboost& GetChartboost() { return *chartboost_; }
  AppLovin& GetAppLovin() { return *appLovin_; }
  Vexal& GetVexal() { return *vexal_; }
  AdOverlay& Overlay() { return *overlay_; }
  AdBannerStrip& Banner() { return *banner_; }

  // Seconds of real time of the engine's clock.
  double Now() const;
  float LoadSeconds(const NetworkSettings& network);
  bool Fills(const NetworkSettings& network);

  // AdMob objects made through their Create, kept for their loads while their owners keep them.
  void Track(const std::shared_ptr<AdMobInterstitial>& ad) { interstitials_.push_back(ad); }
  void Track(const std::shared_ptr<AdMobBanner>& banner) { banners_.push_back(banner); }

  // One frame: loads that ended report, the overlay counts down.
  void Tick();

 private:
  Engine& engine_;
  AdsSettings settings_;
  std::mt19937 random_;
  std::unique_ptr<AdBannerStrip> banner_;
  std::unique_ptr<AdOverlay> overlay_;  // made after the strip, so drawn over it
  std::unique_ptr<Chartboost> chartboost_;
  std::unique_ptr<AppLovin> appLovin_;
  std::unique_ptr<Vexal> vexal_;
  std::vector<std::weak_ptr<AdMobInterstitial>> interstitials_;
  std::vector<std::weak_ptr<AdMobBanner>> banners_;
  std::vector<std::shared_ptr<AdMobInterstitial>> tickedInterstitials_;  // Tick's lists, empty between ticks
  std::vector<std::shared_ptr<AdMobBanner>> tickedBanners_;
};

}  // namespace engine::ads
