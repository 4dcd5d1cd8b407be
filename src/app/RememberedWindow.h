#pragma once

#include "app/ProgramOptions.h"
#include "app/SettingsFile.h"

namespace engine {
class AudioSystem;
class Platform;
struct PlatformOptions;
}  // namespace engine

namespace app {

// What a windowed run remembers for the next: the window's place and size, full screen and the M mute,
// in the settings file. Headless runs and the browser's page neither read nor write it. The command
// line wins for the run it is given to (--window, --fullscreen, --mute) and --mute is not remembered.
class RememberedWindow {
 public:
  // Reads the settings of a windowed run; a damaged file is reported on standard error in one line and
  // written anew when the run saves; a folder, FIFO or device in its place is reported and left alone.
  RememberedWindow(const ProgramOptions& options, SettingsFile file);

  // The window to open: the remembered one unless --window says otherwise.
  void Apply(engine::PlatformOptions& platform) const;
  // The remembered mute, once the sound is up.
  void Apply(engine::AudioSystem* audio) const;
  // Writes what the run leaves behind when it changed since the last write; a failure is reported once.
  void Save(const engine::Platform& platform, const engine::AudioSystem* audio);

  const ProgramSettings& Loaded() const { return loaded_; }
  // A write of the settings failed this run (and was reported).
  bool SaveFailed() const { return saveFailed_; }

 private:
  bool active_;
  ProgramOptions options_;
  SettingsFile file_;
  ProgramSettings loaded_;
  std::optional<ProgramSettings> saved_;
  bool saveFailed_ = false;
  bool leftAlone_ = false;  // the settings path holds something that is not a file
};

}  // namespace app
