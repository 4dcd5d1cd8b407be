#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/WindowFit.h"

namespace engine {

class Engine;

struct PlatformOptions {
  bool headless = true;
  bool mute = false;
  bool fullscreen = false;
  int width = 540;
  int height = 960;
  std::string title = "Tolvane";
  std::string icon;  // resource path of the window's icon art; none when empty
  // Where a window was left last time (points of the desktop): kept there while it still fits on its
  // display. Without one, a window of `width` x `height` opens centred on the first display, smaller at
  // the same shape where that display's usable area is smaller (unless `fitToDisplay` is off).
  std::optional<WindowFit::Area> place;
  // Whether a new window is made to fit the display (the default size); a size asked for is kept.
  bool fitToDisplay = true;
};

// The device layer under the engine: window and renderer (none when headless), events, sound device,
// and the subsystems that need them, installed into the engine in this order: physics, input, widgets,
// follow cameras, sound, drawing, window controls. Windowed, the mouse and the first finger are the pointer, keys go to
// the input by key-code name as they go down and up, game controllers (plugged in at any time) by
// their button and axis names, F11 toggles full screen, and a resize changes the engine's screen size
// (the drawable size in pixels). Headless, nothing is drawn unless a screenshot is asked for.
class Platform {
 public:
  Platform(Engine& engine, PlatformOptions options);
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  ~Platform();

  bool Windowed() const;
  // Handles window events (close, resize, focus); false once the window was closed.
  bool PumpEvents();
  // Real seconds since the previous call (paced by vsync when windowed).
  float FrameDelta();
  // Renders the current frame through the software renderer and writes it as PNG; false on failure, with
  // the reason in `why` when given.
  bool SaveScreenshot(const std::string& path, std::string* why = nullptr);
  void ToggleFullscreen();
  bool Fullscreen() const;
  // The window's place and size the last time it was seen out of full screen (points), to open it there
  // next time; none when headless.
  std::optional<WindowFit::Area> WindowedPlace() const;

  // Called when the window loses the keyboard focus (the game pauses).
  std::function<void()> onFocusLost;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
