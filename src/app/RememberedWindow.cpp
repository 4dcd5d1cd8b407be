#include "app/RememberedWindow.h"

#include <cstdio>

#include "engine/audio/AudioSystem.h"
#include "engine/device/TerminalText.h"
#include "engine/render/Platform.h"

namespace app {

namespace {
#ifdef __EMSCRIPTEN__
constexpr bool kBrowser = true;  // a page has no window of its own to remember
#else
constexpr bool kBrowser = false;
#endif

// "the settings file <path>" (or "the damaged settings file ..."), without the path when there is none.
std::string Named(const SettingsFile& file, const char* kind = "") {
  const std::string path = file.Path().string();
  return std::string("the ") + kind + "settings file" + (path.empty() ? "" : " " + engine::Printable(path, 300));
}
}  // namespace

RememberedWindow::RememberedWindow(const ProgramOptions& options, SettingsFile file)
    : active_(!options.headless && !kBrowser), options_(options), file_(std::move(file)) {
  if (!active_) return;
  std::string problem;
  loaded_ = file_.Load(problem);
  if (problem.empty()) return;
  // What is there is not a file to replace (a folder, a FIFO, a device): it stays, and so nothing is kept.
  leftAlone_ = !file_.Replaceable();
  std::fprintf(stderr, "tolvane: ignoring %s (%s); %s\n", Named(file_, leftAlone_ ? "" : "damaged ").c_str(),
               engine::Printable(problem, 300).c_str(),
               leftAlone_ ? "it is left as it is and this run's window is not remembered" : "it is written anew");
}

void RememberedWindow::Apply(engine::PlatformOptions& platform) const {
  if (!active_) return;
  // Typing --window also drops a remembered full screen, while --fullscreen holds either way.
  platform.fullscreen = options_.fullscreen || (loaded_.fullscreen && !options_.windowGiven);
  platform.fitToDisplay = !options_.windowGiven;
  if (options_.windowGiven || !loaded_.window) return;
  platform.place = loaded_.window;
  platform.width = loaded_.window->width;
  platform.height = loaded_.window->height;
}

void RememberedWindow::Apply(engine::AudioSystem* audio) const {
  if (active_ && audio && loaded_.muted && !options_.mute) audio->SetMuted(true);
}

void RememberedWindow::Save(const engine::Platform& platform, const engine::AudioSystem* audio) {
  if (!active_ || leftAlone_ || !platform.Windowed()) return;
  ProgramSettings now;
  now.window = platform.WindowedPlace();
  // A place the next launch would refuse (a driver that reports none, a window dragged far off) is not
  // kept; the last good one stays.
  if (now.window && !SettingsFile::Keeps(*now.window)) now.window = loaded_.window;
  now.fullscreen = platform.Fullscreen();
  now.muted = options_.mute || !audio ? loaded_.muted : audio->Muted();
  if (saved_ == now) return;
  std::string problem;
  if (file_.Save(now, problem)) {
    saved_ = now;
    return;
  }
  if (saveFailed_) return;
  saveFailed_ = true;
  std::fprintf(stderr, "tolvane: %s could not be written (%s)\n", Named(file_).c_str(),
               engine::Printable(problem, 300).c_str());
}

}  // namespace app
