#pragma once

#include <memory>
#include <string>

#include "engine/ads/AdDelegate.h"
#include "engine/ads/AdMobInterstitial.h"
#include "engine/ads/AdSlot.h"

namespace engine::ads {

class AdNetworks;

enum class AdPosition { Top, Bottom };
struct AdSize {
  int width = 320;
  int height = 50;
  static AdSize Banner() { return {320, 50}; }
};

// A simulated AdMob banner view for one ad unit: it shows on the bottom strip once loaded and shown.
// The network keeps it only while its owner does: a dropped object never calls back.
class AdMobBanner : public std::enable_shared_from_this<AdMobBanner> {
 public:
  static constexpr const char* kNetworkName = "AdMob";

  static std::shared_ptr<AdMobBanner> Create(const std::string& adUnitId, AdSize size, AdPosition position);
  AdMobBanner(std::weak_ptr<AdNetworks> hub, std::string adUnitId, AdSize size, AdPosition position)
      : hub_(std::move(hub)), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}
  ~AdMobBanner();

  AdDelegate<> OnAdLoaded;
  AdDelegate<const std::string& /*message*/> OnAdFailedToLoad;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return loaded_; }
  void Show();
  void Hide();
  bool Visible() const { return shown_ && loaded_ && !destroyed_; }
  void Destroy();
  bool Destroyed() const { return destroyed_; }
  const std::string& AdUnitId() const { return adUnitId_; }
  AdPosition Position() const { return position_; }

  void Tick(double now);

 private:
  void Refresh();

  std::weak_ptr<AdNetworks> hub_;
  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  AdSlot slot_;
  bool loaded_ = false;
  bool shown_ = true;  // a loaded banner shows unless hidden
  bool destroyed_ = false;
};

}  // namespace engine::ads
