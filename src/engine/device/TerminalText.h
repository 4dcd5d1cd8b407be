#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Text from outside (a command line, a replay file, a path) as it may be shown on a terminal: control
// characters, characters that reorder or hide text, and bytes that are not UTF-8 become \xNN, so nothing
// can move the cursor, change colours, ring the bell or make a name read backwards; past `maxChars`
// characters it is cut with "...".
std::string Printable(std::string_view text, std::size_t maxChars = 60);

}  // namespace engine
