/*
 * Formats numbers through %g, so 12345678.0f reads "1.234568e+07", and flags as fixed words.
 */
#include "game/core/Format.h"

#include <cstdio>

namespace game {

std::string FormatFloat(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}

std::string FormatBool(bool value) { return value ? "True" : "False"; }

}  // namespace game
