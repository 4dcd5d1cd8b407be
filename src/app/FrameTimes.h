#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace app {

// The wall time the page spends on each frame it runs, as its own timer measures it, summed up for
// whoever asks (web/test.sh prints it): frames counted, mean, median, 95th percentile and longest.
class FrameTimes {
 public:
  void Add(double milliseconds);
  void Clear() {
    samples_.clear();
    next_ = 0;
  }
  std::size_t Count() const { return samples_.size(); }
  // The figures as a JSON object: {"frames":N,"meanMs":..,"medianMs":..,"p95Ms":..,"maxMs":..}; all 0
  // before the first frame.
  std::string SummaryJson() const;

  // Kept at most: about a minute and a half of frames at 60 Hz; later frames replace the oldest.
  static constexpr std::size_t kMaxSamples = 6000;

 private:
  std::vector<double> samples_;
  std::size_t next_ = 0;  // where the next sample goes once the list is full
};

}  // namespace app
