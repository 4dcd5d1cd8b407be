// The settings file as a windowed run reads it, then its window put on a display: any bytes give the
// settings or a reason; settings that load come back the same through the text Save writes, and the
// window they hold lands inside any display large enough for it, with no sum wrapping on the way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/SettingsFile.h"
#include "engine/render/WindowFit.h"

namespace {

using engine::WindowFit;

void CheckFits(const WindowFit::Area& window) {
  const WindowFit::Area displays[] = {{0, 0, 1366, 768}, {1920, 30, 1280, 994}, {-2560, -1440, 2560, 1440}};
  for (const WindowFit::Area& usable : displays) {
    const WindowFit::Area w = WindowFit::Kept(window, usable);
    if (w.width < 1 || w.height < 1) std::abort();
    const bool inside = w.x >= usable.x && w.y >= usable.y && std::int64_t{w.x} + w.width <= usable.x + usable.width &&
                        std::int64_t{w.y} + w.height <= usable.y + usable.height;
    if (!inside) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string problem;
  const app::ProgramSettings settings = app::SettingsFile::FromText(text, problem);
  if (!problem.empty()) {
    if (!(settings == app::ProgramSettings{})) std::abort();  // damage gives the defaults whole
    return 0;
  }
  const app::ProgramSettings again = app::SettingsFile::FromText(app::SettingsFile::ToText(settings), problem);
  if (!problem.empty() || !(again == settings)) std::abort();
  if (settings.window) CheckFits(*settings.window);
  return 0;
}
