#pragma once

namespace engine {

// Where a window goes on a display, in the desktop's coordinates (points, origin top left), for the
// window's inner area. Pure arithmetic, so it can be tested without a display.
class WindowFit {
 public:
  struct Area {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Area&) const = default;
  };
  // Room left for the window manager's frame: a title bar above the window and a border around it.
  static constexpr int kTitleBar = 40;
  static constexpr int kBorder = 8;

  // A new window of `width` x `height`, or smaller at the same shape where the usable area is smaller,
  // centred in the usable area with room for its frame.
  static Area Centred(int width, int height, const Area& usable);
  // A remembered window: kept where it was while it still lies inside the usable area; otherwise made
  // to fit (smaller at the same shape if it must) and moved inside it.
  static Area Kept(const Area& window, const Area& usable);
};

}  // namespace engine
