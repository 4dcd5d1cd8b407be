/*
 * Turns the command line into a ProgramOptions and a CommandLine that holds what to print and the
 * exit code; nothing is printed here. CLI11 writes flags and paths straight into the options,
 * while frames, seconds, the window size and the ad chance arrive as text. Once parsing has
 * succeeded, a second pass turns that text into numbers, checks ranges and paths, and stops at the
 * first error. A failed run can therefore leave the options partly filled.
 */
#include "app/ProgramOptions.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <optional>

#include "app/NumberText.h"
#include "engine/device/TerminalText.h"

namespace app {

namespace {

// The closing part of --help; the manual page is made from --help, so it carries these too.
constexpr const char* kHelpFooter = R"(Controls:
  left button, touch          the finger: press, drag back and release
  Space, Return, pad A        in play, hold the finger at the play field's middle; let go to launch
  Right, Left, A, D, stick    while it is held, lean the pull towards a slide and back
  Down                        while it is held, pull straight down (a straight jump)
  arrows, Tab, d-pad, stick   on the pages, move the focus ring; Space, Return or pad A press
  Escape, pad B               pause, resume, or back
  pad Start                   pause and resume
  F11                         full screen on and off
  M                           sound on and off

Environment:
  TOLVANE_ASSETS     a folder searched first for the game's art and sounds
  XDG_DATA_HOME      the saved game lives in $XDG_DATA_HOME/tolvane
  XDG_CONFIG_HOME    the program's settings live in $XDG_CONFIG_HOME/tolvane
  XDG_CACHE_HOME     a window keeps its rasterised art in $XDG_CACHE_HOME/tolvane/rasters

Files:
  ~/.local/share/tolvane/store.json      the saved game, without --data-dir or XDG_DATA_HOME
  ~/.config/tolvane/settings.json        the window's place and size, full screen and mute, without
                                         XDG_CONFIG_HOME (never part of the saved game)
  ~/.cache/tolvane/rasters/              art rasterised by windowed runs, without XDG_CACHE_HOME

Examples:
  $ tolvane --headless --autoplay --seconds 600
)";

// The options as typed; numbers and sizes are read from them by the checks below, not by CLI11, which
// lets through NaN and clamps numbers too large for their type.
struct Typed {
  // The window's default is text too, so it goes through the same check as a typed size and sets
  // the width and height when --window is absent.
  std::string frames, seconds, window = "540x960", atFrame, adsFill;
};

// Typed text goes through Printable before it is put into an error message, so that what the user
// typed is not echoed raw.
std::string Quoted(const std::string& text) { return "'" + engine::Printable(text) + "'"; }

// CLI11 keeps references to the fields of `o` and `t` and fills them during the parse, so both
// must outlive it.
void AddOptions(CLI::App& cli, ProgramOptions& o, Typed& t) {
  const std::string frames = "0 to " + std::to_string(kMaxFrame);
  cli.add_flag("--headless", o.headless, "No window and no sound; frames run as fast as they can");
  cli.add_flag("--autoplay", o.autoplay,
               "The built-in player starts games and plays them (without --data-dir, on a fresh save that is "
               "removed at exit)");
  cli.add_flag("--novice", o.novice,
               "The built-in player plays as a new player after the lesson would, from what the screen shows "
               "and with a human hand (implies --autoplay)");
  cli.add_option("--seed", o.seed, "Seed of the game's random generator (0 to 4294967295)")->option_text("N");
  auto* framesOption =
      cli.add_option("--frames", t.frames, "Run this many frames (" + frames + "), then exit")->option_text("N");
  // Giving both --seconds and --frames makes the parse itself fail, so the later checks never have
  // to choose between them.
  cli.add_option("--seconds", t.seconds,
                 "Run this many simulated seconds (a number from 0 to 1e300), then exit (not with --frames)")
      ->excludes(framesOption)
      ->option_text("S");
  cli.add_option("--data-dir", o.dataDir, "Where the saved game lives")->option_text("DIR");
  cli.add_option("--window", t.window,
                 "Window size (default 540x960), also the size of a screenshot: each side 64 to 8192, at most "
                 "8192x4096 pixels in all")
      ->option_text("WxH");
  cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen");
  cli.add_flag("--mute", o.mute, "No sound");
  cli.add_flag("--log", o.log, "Write the game's log to standard error");
  auto* shot =
      cli.add_option("--screenshot", o.screenshot, "Render one frame to this PNG file and exit")->option_text("FILE");
  cli.add_option("--at-frame", t.atFrame, "Frame of the screenshot (" + frames + "; default: the last)")
      ->needs(shot)
      ->option_text("N");
  cli.add_flag("--screenshot-world", o.screenshotWorld,
               "Leave the pages out of the screenshot: the world alone (with --screenshot)")
      ->needs(shot)
      ->option_text(" ");  // a flag: no argument to name, and its description says what it needs
  cli.add_option("--input", o.input, "Replay timed pointer, key and pad events and clicks from this file")
      ->option_text("FILE");
  cli.add_option("--state-out", o.stateOut, "At exit, write the game's state as JSON to this file")
      ->option_text("FILE");
  cli.add_option("--ads-fill", t.adsFill, "Chance that an ad request fills, 0 to 1")->option_text("P");
  cli.add_flag("--no-ads", o.noAds, "Every ad network declines");
  cli.set_version_flag("--version", std::string("tolvane ") + TOLVANE_VERSION);
  cli.footer(kHelpFooter);
}

// Does nothing when the option was not typed, so `into` keeps its default. The count decides this
// rather than the text, so an empty value that was typed is still refused.
std::optional<std::string> CheckFrame(CLI::App& cli, const char* name, const std::string& text, std::int64_t& into) {
  if (!cli.count(name)) return std::nullopt;
  const auto frame = ParseWhole(text, 0, kMaxFrame);
  if (!frame)
    return std::string(name) + " wants a whole number from 0 to " + std::to_string(kMaxFrame) + ", got " + Quoted(text);
  into = *frame;
  return std::nullopt;
}

// Splits at the first 'x' and needs a whole number on both sides: 540x960 gives 540 and 960, while
// 540x960x2 leaves "960x2" as the height, which ParseWhole refuses.
std::optional<std::string> CheckWindow(const std::string& text, ProgramOptions& o) {
  const auto x = text.find('x');
  const auto side = [&](std::string_view part) {
    return ParseWhole(part, ProgramOptions::kMinSide, ProgramOptions::kMaxSide);
  };
  const auto w = x == std::string::npos ? std::nullopt : side(std::string_view(text).substr(0, x));
  const auto h = x == std::string::npos ? std::nullopt : side(std::string_view(text).substr(x + 1));
  // The product is taken only once both sides have passed their own limits, so it cannot overflow
  // 64 bits. The area limit still matters then: 8192x8192 passes side by side but has twice the
  // pixels allowed.
  if (!w || !h || *w * *h > ProgramOptions::kMaxPixels)
    return "--window wants WxH with each side from 64 to 8192 and at most 8192x4096 pixels in all, got " + Quoted(text);
  o.width = static_cast<int>(*w);
  o.height = static_cast<int>(*h);
  return std::nullopt;
}

// A file the program writes at the end: its folder must be there now, not after the whole run.
std::optional<std::string> CheckOutput(const char* name, const std::string& path) {
  namespace fs = std::filesystem;
  // With an error code, is_directory returns false instead of throwing, so a folder that cannot be
  // examined is reported like a missing one.
  std::error_code ec;
  const fs::path file(path);
  // A bare name such as shot.png has no parent path; it stands for the current folder, as an empty
  // path would fail the folder check.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (fs::is_directory(file, ec)) return std::string(name) + " wants a file, and " + Quoted(path) + " is a folder";
  if (!fs::is_directory(folder, ec))
    return std::string(name) + " wants a file in a folder that exists, and " + Quoted(folder.string()) + " does not";
  return std::nullopt;
}

// Must run after the parse, since it asks CLI11 which options were typed. Returns the first
// complaint, or nothing when all is well.
std::optional<std::string> Check(CLI::App& cli, const Typed& t, ProgramOptions& o) {
  if (auto e = CheckFrame(cli, "--frames", t.frames, o.frames)) return e;
  if (auto e = CheckFrame(cli, "--at-frame", t.atFrame, o.atFrame)) return e;
  if (cli.count("--seconds")) {
    const auto seconds = ParseFinite(t.seconds, 0.0, 1e300);
    if (!seconds) return "--seconds wants a number from 0 to 1e300, got " + Quoted(t.seconds);
    o.seconds = *seconds;
  }
  if (cli.count("--ads-fill")) {
    const auto fill = ParseFinite(t.adsFill, 0.0, 1.0);
    if (!fill) return "--ads-fill wants a number from 0 to 1, got " + Quoted(t.adsFill);
    o.adsFill = *fill;
  }
  if (auto e = CheckWindow(t.window, o)) return e;
  // The width and height are set either way by now, so this flag alone tells a typed size from the
  // default.
  o.windowGiven = cli.count("--window") > 0;
  // Further down, an empty path means the option was not given. Without this check, an empty
  // --screenshot or --state-out would pass as absent and skip its folder check.
  for (const auto& [name, value] : {std::pair{"--data-dir", &o.dataDir}, std::pair{"--input", &o.input},
                                    std::pair{"--screenshot", &o.screenshot}, std::pair{"--state-out", &o.stateOut}})
    if (cli.count(name) && value->empty()) return std::string(name) + " wants a path, and it is empty";
  if (!o.screenshot.empty())
    if (auto e = CheckOutput("--screenshot", o.screenshot)) return e;
  if (!o.stateOut.empty())
    if (auto e = CheckOutput("--state-out", o.stateOut)) return e;
  return std::nullopt;
}

}  // namespace

// On success the result is returned as constructed; the exit code is set here only for help,
// version or an error.
CommandLine ParseCommandLine(int argc, const char* const* argv, ProgramOptions& options) {
  CommandLine result;
  CLI::App cli{"Tolvane: a one-touch slingshot arcade game", "tolvane"};
  Typed typed;
  AddOptions(cli, options, typed);
  try {
    // CLI11 reports help and version by throwing as well, and both types derive from ParseError.
    // Their handlers must come first, or asking for help would end as an error with code 2.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    result.exitCode = 0;
    result.out = cli.help();
    return result;
  } catch (const CLI::CallForVersion& e) {
    result.exitCode = 0;
    result.out = std::string(e.what()) + "\n";
    return result;
  } catch (const CLI::ParseError& e) {
    result.exitCode = 2;
    result.error = "tolvane: " + engine::Printable(e.what(), 300) + " (see --help)";
    return result;
  }
  // Done after the parse, so --novice turns on autoplay wherever it stands on the line.
  options.autoplay = options.autoplay || options.novice;
  // A value refused here ends like a parse error, with code 2 and the same pointer to --help.
  if (auto error = Check(cli, typed, options)) {
    result.exitCode = 2;
    result.error = "tolvane: " + *error + " (see --help)";
  }
  return result;
}

}  // namespace app
