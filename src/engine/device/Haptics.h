#pragma once

namespace engine {

// Short buzzes of the device, where it has them: the browser's vibration on a phone; nothing on the
// desktop or headless.
class Haptics {
 public:
  static void Pulse(int milliseconds);
  // How many pulses were asked for since the program started (for tests).
  static int PulseCount();
};

}  // namespace engine
