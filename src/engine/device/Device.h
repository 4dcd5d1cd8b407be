#pragma once

#include <string>

namespace engine {

// Facts about the device the game runs on.
class Device {
 public:
  // The screen the game is laid out for (Engine::ScreenArea), in pixels.
  static int ScreenWidth();
  static int ScreenHeight();
  // "Android", "IPhonePlayer", "LinuxPlayer", ...: the desktop build reports "LinuxPlayer".
  static std::string PlatformName();
  static bool IsAndroid() { return PlatformName() == "Android"; }
  static bool IsIOS() { return PlatformName() == "IPhonePlayer"; }
  static bool IsDebugBuild();
  // Seconds since 1970-01-01 UTC from the current engine's clock.
  static double UtcNow();
  // Whether the game's window has the keyboard focus (always, without a window).
  static bool HasFocus();
  static void SetFocus(bool focused);
};

}  // namespace engine
