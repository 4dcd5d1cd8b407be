#pragma once

#include <memory>
#include <string>

#include "engine/ads/AdDelegate.h"
#include "engine/ads/AdSlot.h"

namespace engine::ads {

class AdNetworks;

// An empty AdMob ad request (the simulated network takes no targeting).
struct AdRequest {};

// A simulated AdMob interstitial for one ad unit. The network keeps it only while its owner does: a
// dropped object never calls back.
class AdMobInterstitial : public std::enable_shared_from_this<AdMobInterstitial> {
 public:
  static std::shared_ptr<AdMobInterstitial> Create(const std::string& adUnitId);
  explicit AdMobInterstitial(std::weak_ptr<AdNetworks> hub, std::string adUnitId)
      : hub_(std::move(hub)), adUnitId_(std::move(adUnitId)) {}

  AdDelegate<> OnAdLoaded;
  AdDelegate<const std::string& /*message*/> OnAdFailedToLoad;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return slot_.Ready(); }
  void Show();
  void Destroy();
  bool Destroyed() const { return destroyed_; }
  const std::string& AdUnitId() const { return adUnitId_; }

  void Tick(double now);

 private:
  std::weak_ptr<AdNetworks> hub_;
  std::string adUnitId_;
  AdSlot slot_;
  bool destroyed_ = false;
};

}  // namespace engine::ads
