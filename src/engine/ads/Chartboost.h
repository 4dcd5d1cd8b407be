#pragma once

#include <map>
#include <string>

#include "engine/ads/AdDelegate.h"
#include "engine/ads/AdSlot.h"

namespace engine::ads {

class AdNetworks;

// The simulated Chartboost network: interstitials and rewarded videos cached per location, with
// delegates for loads, completed videos and videos gone from the screen. Nothing works before Create.
class Chartboost {
 public:
  static constexpr const char* kDefaultLocation = "Default";

  explicit Chartboost(AdNetworks& hub) : hub_(hub) {}
  // The network of the running engine.
  static Chartboost& Instance();

  void Create(const std::string& appId, const std::string& appSignature);
  bool Created() const { return created_; }

  bool HasInterstitial(const std::string& location) const;
  void CacheInterstitial(const std::string& location);
  void ShowInterstitial(const std::string& location);
  bool HasRewardedVideo(const std::string& location) const;
  void CacheRewardedVideo(const std::string& location);
  void ShowRewardedVideo(const std::string& location);

  AdDelegate<const std::string& /*location*/, const std::string& /*error*/> didFailToLoadInterstitial;
  AdDelegate<const std::string& /*location*/> didCacheInterstitial;
  AdDelegate<const std::string& /*location*/, const std::string& /*error*/> didFailToLoadRewardedVideo;
  AdDelegate<const std::string& /*location*/> didCacheRewardedVideo;
  AdDelegate<const std::string& /*location*/, int /*reward*/> didCompleteRewardedVideo;
  // Every shown rewarded video, watched or not, after its completion if it completed.
  AdDelegate<const std::string& /*location*/> didDismissRewardedVideo;

  // The amount reported with a completed video.
  static constexpr int kRewardAmount = 10;

  void Tick(double now);

 private:
  const AdSlot* Find(const std::map<std::string, AdSlot>& slots, const std::string& location) const;
  void Cache(std::map<std::string, AdSlot>& slots, const std::string& location);

  AdNetworks& hub_;
  bool created_ = false;
  std::map<std::string, AdSlot> interstitials_;
  std::map<std::string, AdSlot> rewarded_;
};

}  // namespace engine::ads
