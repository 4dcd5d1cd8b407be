#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ads/AdSlot.h"
#include "engine/ads/VexalListener.h"

namespace engine::ads {

class AdNetworks;

enum class VexalBannerPosition { TopCenter, BottomCenter };

// The simulated Vexal video network: once initialised it keeps every configured placement loaded
// (a placement without fill tries again later), shows full-screen placements with a result callback,
// and shows a banner placement on the bottom strip. Listeners hear of every placement.
class Vexal {
 public:
  static constexpr const char* kNetworkName = "Vexal";

  explicit Vexal(AdNetworks& hub) : hub_(hub) {}
  static Vexal& Instance();

  void AddListener(VexalListener* listener);
  void RemoveListener(VexalListener* listener);
  bool IsSupported() const;
  void Initialize(const std::string& gameId, bool testMode);
  bool IsInitialized() const { return initialized_; }
  bool IsReady(const std::string& placementId) const;
  void Show(const std::string& placementId, std::function<void(VexalShowResult)> resultCallback);

  void SetBannerPosition(VexalBannerPosition position) { bannerPosition_ = position; }
  VexalBannerPosition BannerPosition() const { return bannerPosition_; }
  void ShowBanner(const std::string& placementId);
  // Hides the banner; it stays loaded.
  void HideBanner();
  bool BannerVisible() const { return bannerVisible_; }

  void Tick(double now);

 private:
  struct Placement {
    AdSlot slot;
    double retryAt = 0.0;
  };
  void LoadPlacement(const std::string& id, Placement& p, double now);
  template <class F>
  void Notify(F&& f);

  AdNetworks& hub_;
  bool initialized_ = false;
  std::map<std::string, Placement> placements_;
  std::vector<VexalListener*> listeners_;
  VexalBannerPosition bannerPosition_ = VexalBannerPosition::BottomCenter;
  bool bannerVisible_ = false;
};

}  // namespace engine::ads
