#pragma once

#include <cstdint>
#include <string>

namespace app {

struct ProgramOptions {
  // The largest window or screenshot: each side up to 8192 pixels, and no more pixels in all than 8192 x
  // 4096 (8K either way round), which the software renderer draws in well under a gigabyte.
  static constexpr int kMinSide = 64;
  static constexpr int kMaxSide = 8192;
  static constexpr std::int64_t kMaxPixels = 8192LL * 4096;

  bool headless = false;
  bool autoplay = false;
  bool novice = false;  // the built-in player plays as a new player would (implies autoplay)
  std::uint32_t seed = 1;
  std::int64_t frames = -1;  // -1: not set
  double seconds = -1.0;     // simulated (scaled) seconds; -1: not set
  std::string dataDir;       // "" : not set
  int width = 540;
  int height = 960;
  bool windowGiven = false;  // --window was given (else 540x960, or the window of the last run)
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

// What the command line asks for: run the game with the options, or exit at once with a code after
// printing help or the version (`out`) or one line saying what is wrong (`error`, for standard error,
// made printable).
struct CommandLine {
  static constexpr int kRun = -1;
  int exitCode = kRun;
  std::string out;
  std::string error;
};

// Parses and checks every option (numbers finite and in range, sizes within the caps, paths of the right
// kind); the options are filled when the result is kRun.
CommandLine ParseCommandLine(int argc, const char* const* argv, ProgramOptions& options);

}  // namespace app
