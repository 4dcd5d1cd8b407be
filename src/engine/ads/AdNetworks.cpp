/*
 * Finds or makes the ad networks of the running engine and drives them frame by frame. The
 * constructor enters the object in a lookup of raw pointers, CurrentShared adds a weak one, and
 * the destructor removes both, so neither lookup keeps the networks alive. Load times and fills
 * draw from one shared random generator, so the order of those calls decides their results.
 */
#include "engine/ads/AdNetworks.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/ads/AdBannerStrip.h"
#include "engine/ads/AdMobBanner.h"
#include "engine/ads/AdMobInterstitial.h"
#include "engine/ads/AdNetworksHost.h"
#include "engine/ads/AdOverlay.h"
#include "engine/ads/AppLovin.h"
#include "engine/ads/Chartboost.h"
#include "engine/ads/Vexal.h"
#include "engine/loop/Engine.h"

namespace engine::ads {

namespace {
std::map<const Engine*, AdNetworks*>& Registry() {
  static std::map<const Engine*, AdNetworks*> registry;
  return registry;
}
std::map<const Engine*, std::weak_ptr<AdNetworks>>& Shared() {
  static std::map<const Engine*, std::weak_ptr<AdNetworks>> shared;
  return shared;
}
}  // namespace

// Members are built in the header's order: settings_ must precede random_, which takes its seed
// from it. The settings are a copy, and changing the seed in them later does not reseed the
// generator.
AdNetworks::AdNetworks(Engine& engine, GameObject& canvas)
    : engine_(engine),
      settings_(AdsSettings::Defaults()),
      random_(settings_.seed),
      banner_(std::make_unique<AdBannerStrip>(canvas)),
      overlay_(std::make_unique<AdOverlay>(canvas)),
      chartboost_(std::make_unique<Chartboost>(*this)),
      appLovin_(std::make_unique<AppLovin>(*this, engine.mainThread())),
      vexal_(std::make_unique<Vexal>(*this)) {
  Registry()[&engine_] = this;
}

AdNetworks::~AdNetworks() {
  Registry().erase(&engine_);
  Shared().erase(&engine_);
}

AdNetworks* AdNetworks::CurrentOrNull() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  auto it = Registry().find(engine);
  return it == Registry().end() ? nullptr : it->second;
}

std::shared_ptr<AdNetworks> AdNetworks::CurrentShared() {
  Engine& engine = Engine::Current();
  if (auto it = Shared().find(&engine); it != Shared().end())
    if (auto hub = it->second.lock()) return hub;
  // The host holds the owning pointer; this function stores just a weak one, which is why an
  // expired entry leads here again.
  auto hub = AdNetworksHost::Create().Networks();
  Shared()[&engine] = hub;
  return hub;
}

AdNetworks& AdNetworks::Current() {
  if (AdNetworks* hub = CurrentOrNull()) return *hub;
  return *CurrentShared();
}

double AdNetworks::Now() const { return engine_.time().unscaledTime; }

float AdNetworks::LoadSeconds(const NetworkSettings& network) {
  const float lo = std::min(network.loadSecondsMin, network.loadSecondsMax);
  const float hi = std::max(network.loadSecondsMin, network.loadSecondsMax);
  // Equal bounds return without a draw, so fixed load times leave the random sequence untouched.
  if (hi <= lo) return lo;
  return std::uniform_real_distribution<float>(lo, hi)(random_);
}

bool AdNetworks::Fills(const NetworkSettings& network) {
  if (network.fill >= 1.0) return true;
  if (network.fill <= 0.0) return false;
  // With fill 0.9, a draw of 0.35 fills and one of 0.95 does not. Fills of 0 and 1 never reach
  // this draw.
  return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < network.fill;
}

void AdNetworks::Tick() {
  const double now = Now();
  chartboost_->Tick(now);
  appLovin_->Tick(now);
  vexal_->Tick(now);
  // Callbacks may make or drop AdMob objects: tick copies, then forget the dropped ones. The copies' lists
  // are kept from one frame to the next (empty), so that a frame makes none.
  std::vector<std::shared_ptr<AdMobInterstitial>> interstitials = std::exchange(tickedInterstitials_, {});
  // The strong copies keep an object alive through its own callback, and Track may grow the member
  // lists meanwhile; an ad added then gets its first tick next frame.
  for (auto& weak : interstitials_)
    if (auto ad = weak.lock()) interstitials.push_back(ad);
  std::vector<std::shared_ptr<AdMobBanner>> banners = std::exchange(tickedBanners_, {});
  for (auto& weak : banners_)
    if (auto b = weak.lock()) banners.push_back(b);
  for (auto& ad : interstitials) ad->Tick(now);
  for (auto& b : banners) b->Tick(now);
  // Must come before the expiry check below, since these copies would keep dropped objects from
  // counting as expired.
  interstitials.clear();
  banners.clear();
  tickedInterstitials_ = std::move(interstitials);
  tickedBanners_ = std::move(banners);
  std::erase_if(interstitials_, [](const auto& w) { return w.expired(); });
  std::erase_if(banners_, [](const auto& w) { return w.expired(); });
  overlay_->Tick(now);
  // Comes last so that events emitted during this tick have been handed to the main thread before
  // it returns.
  appLovin_->Flush();
}

}  // namespace engine::ads
