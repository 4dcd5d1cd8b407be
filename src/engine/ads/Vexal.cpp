/*
 * Keeps a slot for each configured placement and reloads it without being asked. Initialize starts
 * the first loads, Tick reports their results and schedules retries after a missing fill, and the
 * end of a shown advert starts that placement's next load. Results go first to the caller's
 * callback and then to the listeners through Notify. Banners bypass the overlay and only switch
 * the hub's banner strip.
 */
#include "engine/ads/Vexal.h"

#include <algorithm>

#include "engine/ads/AdBannerStrip.h"
#include "engine/ads/AdNetworks.h"
#include "engine/ads/AdOverlay.h"

namespace engine::ads {

Vexal& Vexal::Instance() { return AdNetworks::Current().GetVexal(); }

void Vexal::AddListener(VexalListener* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void Vexal::RemoveListener(VexalListener* listener) { std::erase(listeners_, listener); }

template <class F>
void Vexal::Notify(F&& f) {
  // Goes through a copy because a listener may add or remove listeners while being called. The
  // check against the live list skips those removed meanwhile; those added wait for the next
  // notification.
  const auto listeners = listeners_;
  for (VexalListener* l : listeners)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) f(*l);
}

bool Vexal::IsSupported() const { return hub_.Settings().vexal.supported; }

void Vexal::Initialize(const std::string& gameId, bool /*testMode*/) {
  // A second call returns here, so loads are not started twice.
  if (initialized_ || !IsSupported() || gameId.empty() || !hub_.Settings().vexal.initialises) return;
  initialized_ = true;
  const double now = hub_.Now();
  for (const auto& [id, kind] : hub_.Settings().vexalPlacements) LoadPlacement(id, placements_[id], now);
}

void Vexal::LoadPlacement(const std::string& /*id*/, Placement& p, double now) {
  const NetworkSettings& n = hub_.Settings().vexal;
  p.slot.Load(now, hub_.LoadSeconds(n), hub_.Fills(n));
}

bool Vexal::IsReady(const std::string& placementId) const {
  auto it = placements_.find(placementId);
  return initialized_ && it != placements_.end() && it->second.slot.Ready();
}

void Vexal::Show(const std::string& placementId, std::function<void(VexalShowResult)> resultCallback) {
  auto kind = hub_.Settings().vexalPlacements.find(placementId);
  // Banner placements and unknown ids cannot be shown full screen; they fail below even when their
  // slot is ready.
  const bool fullScreen = kind != hub_.Settings().vexalPlacements.end() && kind->second != AdKind::Banner;
  if (!IsReady(placementId) || !fullScreen) {
    if (resultCallback) resultCallback(VexalShowResult::Failed);
    Notify([&](VexalListener& l) { l.OnVexalAdsDidError("Placement " + placementId + " is not ready"); });
    return;
  }
  // Captures copies, as it runs when the advert ends, after Show has returned. Its load can start
  // because Take emptied the slot.
  auto done = [this, placementId, resultCallback](AdEnd end) {
    const VexalShowResult result = end == AdEnd::Completed ? VexalShowResult::Finished
                                   : end == AdEnd::Skipped ? VexalShowResult::Skipped
                                                           : VexalShowResult::Failed;
    // The shown placement loads its next ad.
    LoadPlacement(placementId, placements_[placementId], hub_.Now());
    if (resultCallback) resultCallback(result);
    Notify([&](VexalListener& l) { l.OnVexalAdsDidFinish(placementId, result); });
  };
  // The overlay is busy with another advert: the caller gets Failed, listeners hear nothing, and
  // the ad stays ready.
  if (!hub_.Overlay().Show(kNetworkName, kind->second, hub_.Now(), hub_.Settings(), done)) {
    if (resultCallback) resultCallback(VexalShowResult::Failed);
    return;
  }
  placements_[placementId].slot.Take();
  Notify([&](VexalListener& l) { l.OnVexalAdsDidStart(placementId); });
}

// Unlike Show, this leaves the slot ready, so the banner can be hidden and shown again without a
// new load.
void Vexal::ShowBanner(const std::string& placementId) {
  if (!IsReady(placementId)) return;
  bannerVisible_ = true;
  hub_.Banner().SetVisible(kNetworkName, true);
}

void Vexal::HideBanner() {
  bannerVisible_ = false;
  hub_.Banner().SetVisible(kNetworkName, false);
}

void Vexal::Tick(double now) {
  for (auto& [id, p] : placements_) {
    if (auto filled = p.slot.Poll(now)) {
      const std::string placement = id;
      if (*filled) {
        Notify([&](VexalListener& l) { l.OnVexalAdsReady(placement); });
      } else {
        // With no fill at 100 s and a retry time of 30, the next load starts on the first tick
        // from 130 s.
        p.retryAt = now + hub_.Settings().vexalRetrySeconds;
        Notify([&](VexalListener& l) { l.OnVexalAdsDidError("No fill for placement " + placement); });
      }
    } else if (p.slot.GetState() == AdSlot::State::Empty && p.retryAt > 0.0 && now + 1e-9 >= p.retryAt) {
      p.retryAt = 0.0;
      LoadPlacement(id, p, now);
    }
  }
}

}  // namespace engine::ads
