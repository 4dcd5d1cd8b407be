#pragma once

#include "engine/loop/Subsystem.h"

namespace engine {

class Platform;

// What the game's own buttons may ask of the window: full screen, on and off. The platform installs it;
// without a window (headless) nothing can change and the window is never in full screen.
class WindowControls : public Subsystem {
 public:
  explicit WindowControls(Platform& platform) : platform_(platform) {}

  bool Fullscreen() const;
  void ToggleFullscreen();

 private:
  Platform& platform_;
};

}  // namespace engine
