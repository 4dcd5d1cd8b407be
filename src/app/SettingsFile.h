#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/WindowFit.h"

namespace app {

// The program's own settings, kept between launches: the window's place and size (before any full
// screen), whether it was in full screen, and the M mute. Never part of the saved game.
struct ProgramSettings {
  std::optional<engine::WindowFit::Area> window;
  bool fullscreen = false;
  bool muted = false;
  bool operator==(const ProgramSettings&) const = default;
};

// The settings as a small JSON file, by default <config dir>/tolvane/settings.json.
class SettingsFile {
 public:
  // $XDG_CONFIG_HOME/tolvane/settings.json when that is an absolute path, else
  // $HOME/.config/tolvane/settings.json; empty when neither can be found.
  static std::filesystem::path DefaultPath();

  explicit SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}
  const std::filesystem::path& Path() const { return path_; }

  // The settings in the file, or the defaults when there is none. A file that cannot be read or is not
  // settings (a value out of the command line's range included) gives the defaults and sets `problem`
  // to what is wrong with it.
  ProgramSettings Load(std::string& problem) const;
  // The same for the file's text, and the text Save writes.
  static ProgramSettings FromText(const std::string& text, std::string& problem);
  static std::string ToText(const ProgramSettings& settings);
  // Whether Load would take this window back: its sides, pixels and place within the command line's range.
  static bool Keeps(const engine::WindowFit::Area& window);
  // Whether Save may put a file there: nothing is there, or a regular file (through any links).
  bool Replaceable() const;
  // Writes the settings atomically (engine::AtomicWriter); false (with `problem`) when it cannot.
  bool Save(const ProgramSettings& settings, std::string& problem) const;

 private:
  std::filesystem::path path_;
};

}  // namespace app
