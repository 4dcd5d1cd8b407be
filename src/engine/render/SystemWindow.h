#pragma once

#include <optional>
#include <utility>

struct SDL_Window;

namespace engine {

// What the windowing system itself says about a window, where it can be asked (X11), apart from what
// SDL believes: on a bare X server, without a window manager, a window never gets the full screen it
// asks for while SDL takes it as given.
class SystemWindow {
 public:
  // The window's width and height in pixels, or none where the system cannot be asked.
  static std::optional<std::pair<int, int>> Size(SDL_Window* window);
};

}  // namespace engine
