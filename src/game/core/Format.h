#pragma once

#include <string>

namespace game {

// Numbers and flags in texts: floats in the general format with at most seven significant digits and
// no trailing zeros (3.6f reads "3.6", 3.0f reads "3"); flags as "True" and "False".
std::string FormatFloat(float value);
std::string FormatBool(bool value);

}  // namespace game
