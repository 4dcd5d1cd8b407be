#include "engine/render/WindowFit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// The largest size of the same shape, no bigger than asked, whose frame fits the usable area.
WindowFit::Area Fitted(int width, int height, const WindowFit::Area& usable) {
  const int roomW = std::max(1, usable.width - 2 * WindowFit::kBorder);
  // Window managers take the position asked for as the window's or as its frame's: a title bar of room
  // above and below keeps it whole either way.
  const int roomH = std::max(1, usable.height - 2 * WindowFit::kTitleBar - WindowFit::kBorder);
  const double scale = std::min(
      {1.0, static_cast<double>(roomW) / std::max(1, width), static_cast<double>(roomH) / std::max(1, height)});
  return {0, 0, std::max(1, static_cast<int>(std::floor(width * scale))),
          std::max(1, static_cast<int>(std::floor(height * scale)))};
}

}  // namespace

WindowFit::Area WindowFit::Centred(int width, int height, const Area& usable) {
  Area w = Fitted(width, height, usable);
  w.x = usable.x + (usable.width - w.width) / 2;
  w.y = usable.y + kTitleBar + std::max(0, (usable.height - 2 * kTitleBar - kBorder - w.height) / 2);
  return w;
}

// Sums in 64 bits: a remembered place may be anywhere an int reaches.
WindowFit::Area WindowFit::Kept(const Area& window, const Area& usable) {
  using Wide = std::int64_t;
  const Wide left = usable.x, top = usable.y, right = left + usable.width, bottom = top + usable.height;
  if (window.x >= left && window.y >= top && Wide{window.x} + window.width <= right &&
      Wide{window.y} + window.height <= bottom)
    return window;
  Area w = Fitted(window.width, window.height, usable);
  w.x =
      static_cast<int>(std::clamp<Wide>(window.x, left + kBorder, std::max(left + kBorder, right - kBorder - w.width)));
  w.y = static_cast<int>(
      std::clamp<Wide>(window.y, top + kTitleBar, std::max(top + kTitleBar, bottom - kTitleBar - kBorder - w.height)));
  return w;
}

}  // namespace engine
