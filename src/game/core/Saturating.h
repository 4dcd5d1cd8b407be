#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

// Arithmetic on the saved record's 32-bit numbers that stops at the ends of the range instead of
// wrapping: a balance near the top stays at the top rather than turning into a debt.

inline int ClampToInt(std::int64_t value) {
  constexpr std::int64_t kMin = std::numeric_limits<int>::min();
  constexpr std::int64_t kMax = std::numeric_limits<int>::max();
  return static_cast<int>(value < kMin ? kMin : (value > kMax ? kMax : value));
}

inline int SaturatingAdd(int a, int b) { return ClampToInt(std::int64_t{a} + b); }

inline int SaturatingSub(int a, int b) { return ClampToInt(std::int64_t{a} - b); }

// Toward zero, as a conversion to whole coins does; beyond the range it stops at the end, and NaN is 0.
inline int TruncateToInt(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (value < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace game
