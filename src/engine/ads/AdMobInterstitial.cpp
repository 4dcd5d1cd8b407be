/*
 * Runs a simulated interstitial from load to display. LoadAd starts the slot, Tick reports the
 * outcome once the slot yields one, and Show passes a ready advert to the shared overlay. After
 * Destroy, the object neither loads, shows nor reports.
 */
#include "engine/ads/AdMobInterstitial.h"

#include "engine/ads/AdNetworks.h"
#include "engine/ads/AdOverlay.h"

namespace engine::ads {

namespace {
constexpr const char* kNoFill = "No fill";
}  // namespace

std::shared_ptr<AdMobInterstitial> AdMobInterstitial::Create(const std::string& adUnitId) {
  std::shared_ptr<AdNetworks> hub = AdNetworks::CurrentShared();
  auto ad = std::make_shared<AdMobInterstitial>(hub, adUnitId);
  hub->Track(ad);
  return ad;
}

void AdMobInterstitial::LoadAd(const AdRequest& /*request*/) {
  auto hub = hub_.lock();
  if (!hub || destroyed_) return;
  const NetworkSettings& n = hub->Settings().adMob;
  slot_.Load(hub->Now(), hub->LoadSeconds(n), hub->Fills(n));
}

void AdMobInterstitial::Show() {
  auto hub = hub_.lock();
  if (!hub || destroyed_ || !slot_.Ready()) return;
  // The slot is emptied only if the overlay accepts, so an advert refused because another is
  // showing stays ready for a later Show.
  if (hub->Overlay().Show("AdMob", AdKind::Interstitial, hub->Now(), hub->Settings(), [](AdEnd) {})) slot_.Take();
}

void AdMobInterstitial::Destroy() {
  destroyed_ = true;
  slot_.Reset();
  OnAdLoaded.Clear();
  OnAdFailedToLoad.Clear();
}

void AdMobInterstitial::Tick(double now) {
  if (destroyed_) return;
  if (auto filled = slot_.Poll(now)) {
    // Keep this object alive through its own callbacks, which may drop it.
    auto self = shared_from_this();
    if (*filled)
      OnAdLoaded.Invoke();
    else
      OnAdFailedToLoad.Invoke(kNoFill);
  }
}

}  // namespace engine::ads
