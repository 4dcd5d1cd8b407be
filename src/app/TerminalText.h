#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

// Text from outside (a command line, a replay file) as it may be shown on a terminal: control characters
// and bytes that are not UTF-8 become \xNN, so nothing can move the cursor, change colours or ring the bell;
// past `maxChars` characters it is cut with "...".
std::string Printable(std::string_view text, std::size_t maxChars = 60);

}  // namespace app
