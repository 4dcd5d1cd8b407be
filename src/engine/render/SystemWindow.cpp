#include "engine/render/SystemWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>  // last: it brings in Xlib, whose macros clash with much else

namespace engine {

std::optional<std::pair<int, int>> SystemWindow::Size(SDL_Window* window) {
#if defined(TOLVANE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
      return std::pair{attributes.width, attributes.height};
  }
#else
  (void)window;
#endif
  return std::nullopt;
}

}  // namespace engine
