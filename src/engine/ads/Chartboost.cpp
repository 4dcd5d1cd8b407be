/*
 * Keeps one ad slot per location for interstitials and another for rewarded videos. Caching starts
 * a slot's load, Tick polls the slots and raises the loaded or failed delegates, and showing hands
 * the ad to the hub's shared overlay. Create must have been given both an id and a signature
 * before anything loads.
 */
#include "engine/ads/Chartboost.h"

#include "engine/ads/AdNetworks.h"
#include "engine/ads/AdOverlay.h"

namespace engine::ads {

namespace {
constexpr const char* kNoAd = "NO_AD_FOUND";
constexpr const char* kName = "Chartboost";
}  // namespace

Chartboost& Chartboost::Instance() { return AdNetworks::Current().GetChartboost(); }

void Chartboost::Create(const std::string& appId, const std::string& appSignature) {
  created_ = !appId.empty() && !appSignature.empty();
}

// Looks up without inserting, so asking about a location that was never cached adds no slot.
const AdSlot* Chartboost::Find(const std::map<std::string, AdSlot>& slots, const std::string& location) const {
  auto it = slots.find(location);
  return it == slots.end() ? nullptr : &it->second;
}

bool Chartboost::HasInterstitial(const std::string& location) const {
  const AdSlot* slot = Find(interstitials_, location);
  return created_ && slot && slot->Ready();
}

bool Chartboost::HasRewardedVideo(const std::string& location) const {
  const AdSlot* slot = Find(rewarded_, location);
  return created_ && slot && slot->Ready();
}

void Chartboost::Cache(std::map<std::string, AdSlot>& slots, const std::string& location) {
  if (!created_) return;
  const NetworkSettings& n = hub_.Settings().chartboost;
  // Indexing creates the slot on first use; a slot that is loading or ready ignores the call.
  slots[location].Load(hub_.Now(), hub_.LoadSeconds(n), hub_.Fills(n));
}

void Chartboost::CacheInterstitial(const std::string& location) { Cache(interstitials_, location); }
void Chartboost::CacheRewardedVideo(const std::string& location) { Cache(rewarded_, location); }

void Chartboost::ShowInterstitial(const std::string& location) {
  if (!HasInterstitial(location)) return;
  // The end of an interstitial is not reported, hence the empty callback.
  if (!hub_.Overlay().Show(kName, AdKind::Interstitial, hub_.Now(), hub_.Settings(), [](AdEnd) {})) return;
  interstitials_[location].Take();
}

void Chartboost::ShowRewardedVideo(const std::string& location) {
  if (!HasRewardedVideo(location)) return;
  // Holds its own copy of location, since the callback runs after this call's argument may be
  // gone. Completion is raised before dismissal; a skipped or failed video raises dismissal alone.
  auto done = [this, location](AdEnd end) {
    if (end == AdEnd::Completed) didCompleteRewardedVideo.Invoke(location, kRewardAmount);
    didDismissRewardedVideo.Invoke(location);
  };
  if (!hub_.Overlay().Show(kName, AdKind::Rewarded, hub_.Now(), hub_.Settings(), done)) return;
  // Taken only once the overlay has accepted it, so a refused show keeps the ad.
  rewarded_[location].Take();
}

void Chartboost::Tick(double now) {
  // A load's result is polled once, so each load raises exactly one delegate.
  for (auto& [location, slot] : interstitials_)
    if (auto filled = slot.Poll(now)) {
      if (*filled)
        didCacheInterstitial.Invoke(location);
      else
        didFailToLoadInterstitial.Invoke(location, kNoAd);
    }
  for (auto& [location, slot] : rewarded_)
    if (auto filled = slot.Poll(now)) {
      if (*filled)
        didCacheRewardedVideo.Invoke(location);
      else
        didFailToLoadRewardedVideo.Invoke(location, kNoAd);
    }
}

}  // namespace engine::ads
