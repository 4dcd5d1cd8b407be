#include "app/ProgramOptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace app {

void AddOptions(CLI::App& cli, ProgramOptions& o) {
  cli.add_flag("--headless", o.headless, "No window and no sound; frames run as fast as they can");
  cli.add_flag("--autoplay", o.autoplay, "The built-in player starts games and plays them");
  cli.add_option("--seed", o.seed, "Seed of the game's random generator");
  auto* frames = cli.add_option("--frames", o.frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
  cli.add_option("--seconds", o.seconds, "Run this many simulated seconds, then exit")
      ->check(CLI::NonNegativeNumber)
      ->excludes(frames);
  cli.add_option("--data-dir", o.dataDir, "Where the saved game lives");
  cli.add_option("--window", o.window, "Window size WxH (default 540x960)");
  cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen");
  cli.add_flag("--mute", o.mute, "No sound");
  cli.add_flag("--log", o.log, "Write the game's log to standard error");
  auto* shot = cli.add_option("--screenshot", o.screenshot, "Render one frame to this PNG file and exit");
  cli.add_option("--at-frame", o.atFrame, "Frame of the screenshot (default: the last)")
      ->needs(shot)
      ->check(CLI::NonNegativeNumber);
  cli.add_flag("--screenshot-world", o.screenshotWorld, "Leave the pages out of the screenshot: the world alone")
      ->needs(shot);
  cli.add_option("--input", o.input, "Replay timed pointer events and clicks from this file");
  cli.add_option("--state-out", o.stateOut, "At exit, write the game's state as JSON to this file");
  cli.add_option("--ads-fill", o.adsFill, "Chance that an ad request fills, 0 to 1")->check(CLI::Range(0.0, 1.0));
  cli.add_flag("--no-ads", o.noAds, "Every ad network declines");
  cli.set_version_flag("--version", std::string("tolvane ") + TOLVANE_VERSION);
}

std::optional<std::string> ValidateOptions(ProgramOptions& o) {
  int w = 0;
  int h = 0;
  char tail = 0;
  if (std::sscanf(o.window.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 16384 || h > 16384)
    return "--window wants WxH with each side from 64 to 16384, got '" + o.window + "'";
  o.width = w;
  o.height = h;
  return std::nullopt;
}

}  // namespace app
