#include "app/ProgramOptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace app {

namespace {

// The closing part of --help; the manual page is made from --help, so it carries these too.
constexpr const char* kHelpFooter = R"(Controls:
  left button, touch, Space   the finger: press, drag back and release
  Escape                      pause and resume
  F11                         full screen on and off
  M                           sound on and off

Environment:
  TOLVANE_ASSETS   a folder searched first for the game's art and sounds
  XDG_DATA_HOME    the saved game lives in $XDG_DATA_HOME/tolvane

Files:
  ~/.local/share/tolvane/store.json   the saved game, without --data-dir or XDG_DATA_HOME

Examples:
  $ tolvane --headless --autoplay --seconds 600
)";

}  // namespace

void AddOptions(CLI::App& cli, ProgramOptions& o) {
  cli.add_flag("--headless", o.headless, "No window and no sound; frames run as fast as they can");
  cli.add_flag("--autoplay", o.autoplay, "The built-in player starts games and plays them");
  cli.add_option("--seed", o.seed, "Seed of the game's random generator")->option_text("N");
  auto* frames = cli.add_option("--frames", o.frames, "Run this many frames, then exit")
                     ->check(CLI::NonNegativeNumber)
                     ->option_text("N");
  cli.add_option("--seconds", o.seconds, "Run this many simulated seconds, then exit (not with --frames)")
      ->check(CLI::NonNegativeNumber)
      ->excludes(frames)
      ->option_text("S");
  cli.add_option("--data-dir", o.dataDir, "Where the saved game lives")->option_text("DIR");
  cli.add_option("--window", o.window, "Window size (default 540x960)")->option_text("WxH");
  cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen");
  cli.add_flag("--mute", o.mute, "No sound");
  cli.add_flag("--log", o.log, "Write the game's log to standard error");
  auto* shot =
      cli.add_option("--screenshot", o.screenshot, "Render one frame to this PNG file and exit")->option_text("FILE");
  cli.add_option("--at-frame", o.atFrame, "Frame of the screenshot (default: the last)")
      ->needs(shot)
      ->check(CLI::NonNegativeNumber)
      ->option_text("N");
  cli.add_flag("--screenshot-world", o.screenshotWorld,
               "Leave the pages out of the screenshot: the world alone (with --screenshot)")
      ->needs(shot)
      ->option_text(" ");
  cli.add_option("--input", o.input, "Replay timed pointer events and clicks from this file")->option_text("FILE");
  cli.add_option("--state-out", o.stateOut, "At exit, write the game's state as JSON to this file")
      ->option_text("FILE");
  cli.add_option("--ads-fill", o.adsFill, "Chance that an ad request fills, 0 to 1")
      ->check(CLI::Range(0.0, 1.0))
      ->option_text("P");
  cli.add_flag("--no-ads", o.noAds, "Every ad network declines");
  cli.set_version_flag("--version", std::string("tolvane ") + TOLVANE_VERSION);
  cli.footer(kHelpFooter);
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
