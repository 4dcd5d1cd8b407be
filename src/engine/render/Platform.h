#pragma once

#include <memory>
#include <string>

namespace engine {

class Engine;

struct PlatformOptions {
  bool headless = true;
  bool mute = false;
  bool fullscreen = false;
  int width = 540;
  int height = 960;
  std::string title = "Tolvane";
};

// The device layer under the engine: window and renderer (none when headless), events, sound device,
// and the subsystems that need them (physics, input, cameras and drawing, sound), installed into the engine.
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
  // Renders the current frame through the software renderer and writes it as PNG; false on failure.
  bool SaveScreenshot(const std::string& path);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
