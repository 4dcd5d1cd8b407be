#pragma once

#include <optional>

namespace engine {

// UTC wall clock: real by default, or fixed and advanced by hand in tests.
class Clock {
 public:
  // Seconds since 1970-01-01 00:00:00 UTC, with the fraction.
  double UtcSeconds() const;
  void SetFixed(double utcSeconds) { fixed_ = utcSeconds; }
  void Advance(double seconds) {
    if (fixed_) *fixed_ += seconds;
  }
  void UseReal() { fixed_.reset(); }
  bool IsFixed() const { return fixed_.has_value(); }

 private:
  std::optional<double> fixed_;
};

}  // namespace engine
