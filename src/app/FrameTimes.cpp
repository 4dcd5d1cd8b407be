/*
 * Gathers frame durations up to a fixed number and, when asked, works out their statistics on a
 * sorted copy, so the stored order that the overwriting relies on stays intact.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <nlohmann/json.hpp>

namespace app {

void FrameTimes::Add(double milliseconds) {
  if (samples_.size() < kMaxSamples) {
    samples_.push_back(milliseconds);
    return;
  }
  // While the list grew, next_ stayed 0, so the first overwrite hits the oldest sample.
  samples_[next_] = milliseconds;
  next_ = (next_ + 1) % kMaxSamples;
}

namespace {
// The value below which `share` of the sorted samples lie (nearest rank).
double Percentile(const std::vector<double>& sorted, double share) {
  // Ranks count from 1: with 10 samples, 0.95 gives 9.5, rounded up to 10, so index 9. The list
  // must not be empty.
  const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}
}  // namespace

std::string FrameTimes::SummaryJson() const {
  nlohmann::ordered_json out{
      {"frames", samples_.size()}, {"meanMs", 0.0}, {"medianMs", 0.0}, {"p95Ms", 0.0}, {"maxMs", 0.0}};
  if (samples_.empty()) return out.dump();
  std::vector<double> sorted = samples_;
  std::sort(sorted.begin(), sorted.end());
  out["meanMs"] = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
  out["medianMs"] = Percentile(sorted, 0.5);
  out["p95Ms"] = Percentile(sorted, 0.95);
  out["maxMs"] = sorted.back();
  return out.dump();
}

}  // namespace app
