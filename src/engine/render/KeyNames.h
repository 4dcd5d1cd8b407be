#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Key-code names ("Space", "A", "Alpha1", "F11", ...) for the window's keys.
class KeyNames {
 public:
  // The name of an SDL key code; empty for keys the game has no name for.
  static std::string FromSdl(std::int32_t keycode);
};

}  // namespace engine
