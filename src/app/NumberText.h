#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace app {

// The last frame a run, a screenshot or a replay may name: some 500,000 years at 60 frames a second, and
// far enough from the end of 64 bits that no sum of frames can wrap.
inline constexpr std::int64_t kMaxFrame = 1'000'000'000'000'000;

// Numbers as the command line and replays write them: the whole text, no sign but '-', no spaces.

// A whole number in decimal within [min, max]; nothing for anything else, a number out of the 64-bit
// range included.
std::optional<std::int64_t> ParseWhole(std::string_view text, std::int64_t min, std::int64_t max);
// A finite decimal number (fraction and exponent allowed) within [min, max]; nothing for anything else,
// "nan" and "inf" included.
std::optional<double> ParseFinite(std::string_view text, double min, double max);

}  // namespace app
