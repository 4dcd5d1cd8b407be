// The data folder's ads.json as the program reads it: any bytes give settings within their ranges, or a
// reason with the settings left exactly as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/ads/AdsSettings.h"

namespace {

using engine::ads::AdsSettings;
using engine::ads::NetworkSettings;

// Both ends are allowed, so 0 and 3600 pass and 3600.5 does not. NaN fails either comparison and
// so counts as out of range.
bool Seconds(float s) { return s >= 0.0f && s <= 3600.0f; }

// Equal load bounds pass; a minimum of 5 with a maximum of 3 fails, though each is a valid time by
// itself.
bool InRange(const NetworkSettings& n) {
  return n.fill >= 0.0 && n.fill <= 1.0 && Seconds(n.loadSecondsMin) && Seconds(n.loadSecondsMax) &&
         n.loadSecondsMin <= n.loadSecondsMax;
}

bool Same(const NetworkSettings& a, const NetworkSettings& b) {
  return a.supported == b.supported && a.initialises == b.initialises && a.fill == b.fill &&
         a.loadSecondsMin == b.loadSecondsMin && a.loadSecondsMax == b.loadSecondsMax;
}

// Floats are compared exactly, since a refused load must not touch them at all. A field added to
// the settings has to be added here too, or a change to it after a refusal goes unnoticed.
bool Same(const AdsSettings& a, const AdsSettings& b) {
  return Same(a.chartboost, b.chartboost) && Same(a.appLovin, b.appLovin) && Same(a.adMob, b.adMob) &&
         Same(a.vexal, b.vexal) && a.rewardedSeconds == b.rewardedSeconds &&
         a.interstitialSeconds == b.interstitialSeconds && a.interstitialClosableAfter == b.interstitialClosableAfter &&
         a.rewardedFailsAfter == b.rewardedFailsAfter && a.vexalRetrySeconds == b.vexalRetrySeconds &&
         a.seed == b.seed && a.vexalPlacements == b.vexalPlacements;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Both objects start from the same defaults, so any difference after a refusal was made by
  // LoadText.
  const AdsSettings before;
  AdsSettings settings;
  if (const auto why = settings.LoadText(text)) {
    if (why->empty() || !Same(settings, before)) std::abort();
    return 0;
  }
  // Reached only when LoadText gave no reason, so these values count as accepted.
  for (const NetworkSettings* n : {&settings.chartboost, &settings.appLovin, &settings.adMob, &settings.vexal})
    if (!InRange(*n)) std::abort();
  if (!Seconds(settings.rewardedSeconds) || !Seconds(settings.interstitialSeconds) ||
      !Seconds(settings.interstitialClosableAfter) || !Seconds(settings.rewardedFailsAfter) ||
      !Seconds(settings.vexalRetrySeconds))
    std::abort();
  return 0;
}
