/*
 * Reads the screen size and the time from the current engine at each call, while the platform name
 * and build kind are fixed when compiling.
 */
#include "engine/device/Device.h"

#include "engine/loop/Engine.h"

namespace engine {

int Device::ScreenWidth() { return Engine::Current().ScreenArea().width; }
int Device::ScreenHeight() { return Engine::Current().ScreenArea().height; }

std::string Device::PlatformName() {
#if defined(__ANDROID__)
  return "Android";
#elif defined(__APPLE__)
  return "OSXPlayer";
#elif defined(_WIN32)
  return "WindowsPlayer";
#else
  return "LinuxPlayer";
#endif
}

bool Device::IsDebugBuild() {
#if defined(TOLVANE_DEBUG_BUILD)
  return true;
#else
  return false;
#endif
}

double Device::UtcNow() { return Engine::Current().clock().UtcSeconds(); }

namespace {
// Starts true, so a run where nothing calls SetFocus counts as focused.
bool focused = true;
}  // namespace

bool Device::HasFocus() { return focused; }
void Device::SetFocus(bool value) { focused = value; }

}  // namespace engine
