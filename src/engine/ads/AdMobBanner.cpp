/*
 * Joins a simulated load with the shared banner strip. LoadAd starts the slot, Tick polls it, and
 * Refresh passes the combined shown and loaded state to the strip. The hub is held weakly, so
 * calls made after it is gone do not reach it.
 */
#include "engine/ads/AdMobBanner.h"

#include "engine/ads/AdBannerStrip.h"
#include "engine/ads/AdNetworks.h"

namespace engine::ads {

namespace {
constexpr const char* kNoFill = "No fill";
}  // namespace

std::shared_ptr<AdMobBanner> AdMobBanner::Create(const std::string& adUnitId, AdSize size, AdPosition position) {
  std::shared_ptr<AdNetworks> hub = AdNetworks::CurrentShared();
  auto banner = std::make_shared<AdMobBanner>(hub, adUnitId, size, position);
  hub->Track(banner);
  return banner;
}

AdMobBanner::~AdMobBanner() {
  // A banner dropped while on screen leaves the screen with it.
  if (Visible())
    if (auto hub = hub_.lock()) hub->Banner().SetVisible(kNetworkName, false);
}

void AdMobBanner::LoadAd(const AdRequest& /*request*/) {
  auto hub = hub_.lock();
  if (!hub || destroyed_) return;
  const NetworkSettings& n = hub->Settings().adMob;
  slot_.Load(hub->Now(), hub->LoadSeconds(n), hub->Fills(n));
}

void AdMobBanner::Show() {
  shown_ = true;
  Refresh();
}

void AdMobBanner::Hide() {
  shown_ = false;
  Refresh();
}

void AdMobBanner::Destroy() {
  // Must be read before destroyed_ is set, since Visible() is false from then on and the strip
  // would keep the banner.
  const bool wasVisible = Visible();
  destroyed_ = true;
  slot_.Reset();
  OnAdLoaded.Clear();
  OnAdFailedToLoad.Clear();
  if (wasVisible)
    if (auto hub = hub_.lock()) hub->Banner().SetVisible(kNetworkName, false);
}

void AdMobBanner::Refresh() {
  if (destroyed_) return;
  if (auto hub = hub_.lock()) hub->Banner().SetVisible(kNetworkName, Visible());
}

void AdMobBanner::Tick(double now) {
  if (destroyed_) return;
  if (auto filled = slot_.Poll(now)) {
    // Handlers may drop the owner's last reference; this one keeps the object alive until they
    // return.
    auto self = shared_from_this();
    // A later load without fill does not take away a banner that has already loaded.
    loaded_ = loaded_ || *filled;
    Refresh();
    if (*filled)
      OnAdLoaded.Invoke();
    else
      OnAdFailedToLoad.Invoke(kNoFill);
  }
}

}  // namespace engine::ads
