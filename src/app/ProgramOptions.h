#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace app {

struct ProgramOptions {
  bool headless = false;
  bool autoplay = false;
  std::uint32_t seed = 1;
  std::int64_t frames = -1;  // -1: not set
  double seconds = -1.0;     // simulated (scaled) seconds; -1: not set
  std::string dataDir;
  std::string window = "540x960";
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool mute = false;
  bool log = false;
  std::string screenshot;
  std::int64_t atFrame = -1;
  bool screenshotWorld = false;  // leave the pages out of the screenshot
  std::string input;
  std::string stateOut;
  double adsFill = -1.0;  // -1: not set
  bool noAds = false;
};

void AddOptions(CLI::App& cli, ProgramOptions& options);
// Checks combinations and fills derived fields; returns an error text for a bad command line.
std::optional<std::string> ValidateOptions(ProgramOptions& options);

}  // namespace app
