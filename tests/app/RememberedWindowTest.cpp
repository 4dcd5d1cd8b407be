#include "app/RememberedWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/ProgramRun.h"
#include "engine/audio/AudioSystem.h"
#include "engine/loop/Engine.h"
#include "engine/render/Platform.h"

namespace {

using app::ProgramSettings;
using app::SettingsFile;
using engine::WindowFit;

// What a windowed run takes from the settings file and what it leaves there, by the command line: --window
// and --fullscreen win for their run, and a window asked for leaves the remembered full screen out too;
// --mute mutes the run without being remembered, while M pressed in a run is.
struct Precedence {
  const char* name;
  std::vector<std::string> args;
  bool fileFullscreen;
  bool fileMuted;
  bool pressM;  // the player toggles the mute during the run
  // The window opened:
  bool fullscreen;
  bool place;  // at the remembered place and size (else at the size asked for, not fitted to the display)
  bool muted;  // the sound once up
  // Left in the file:
  bool savedMuted;
};

void PrintTo(const Precedence& c, std::ostream* os) { *os << c.name; }

const WindowFit::Area kRemembered{30, 40, 300, 500};

class RememberedWindowTest : public ::testing::TestWithParam<Precedence> {};

TEST_P(RememberedWindowTest, TheCommandLineWinsForItsRunAndOnlyWhatThePlayerChangedIsKept) {
  const Precedence c = GetParam();
  e2e::TempDir dir;
  const SettingsFile file(dir / "settings.json");
  std::string problem;
  ASSERT_TRUE(file.Save({kRemembered, c.fileFullscreen, c.fileMuted}, problem)) << problem;

  std::vector<const char*> argv{"tolvane"};
  for (const std::string& a : c.args) argv.push_back(a.c_str());
  app::ProgramOptions options;
  ASSERT_EQ(app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options).exitCode,
            app::CommandLine::kRun);
  app::RememberedWindow remembered(options, file);
  engine::PlatformOptions platform{false, options.mute, options.fullscreen, options.width, options.height};
  remembered.Apply(platform);
  EXPECT_EQ(platform.fullscreen, c.fullscreen);
  EXPECT_EQ(platform.fitToDisplay, c.place);
  if (c.place) {
    EXPECT_EQ(platform.place, kRemembered);
    EXPECT_EQ(platform.width, kRemembered.width);
    EXPECT_EQ(platform.height, kRemembered.height);
  } else {
    EXPECT_EQ(platform.place, std::nullopt);
    EXPECT_EQ(platform.width, options.width);
    EXPECT_EQ(platform.height, options.height);
  }

  engine::AudioSystem audio(false);
  audio.SetMuted(options.mute);  // as the platform starts it
  remembered.Apply(&audio);
  EXPECT_EQ(audio.Muted(), c.muted);
  if (c.pressM) audio.ToggleMute();

  // Saved from a real window on SDL's dummy video driver.
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Engine engine({false, 1, platform.width, platform.height});
  platform.fullscreen = false;
  engine::Platform window(engine, platform);
  ::unsetenv("SDL_VIDEODRIVER");
  ASSERT_TRUE(window.Windowed());
  remembered.Save(window, &audio);
  // The dummy driver reports a place off any desktop for a window it was not told where to put: what is
  // saved must still load at the next launch.
  const app::ProgramSettings saved = file.Load(problem);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(saved.muted, c.savedMuted);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, RememberedWindowTest,
    ::testing::Values(Precedence{"Nothing", {}, true, true, false, true, true, true, true},
                      Precedence{"Window", {"--window", "400x600"}, true, false, false, false, false, false, false},
                      Precedence{"Fullscreen", {"--fullscreen"}, false, false, false, true, true, false, false},
                      Precedence{"WindowAndFullscreen",
                                 {"--window", "400x600", "--fullscreen"},
                                 false,
                                 false,
                                 false,
                                 true,
                                 false,
                                 false,
                                 false},
                      Precedence{"MuteNotRemembered", {"--mute"}, false, false, false, false, true, true, false},
                      Precedence{"MuteKeepsTheRemembered", {"--mute"}, false, true, false, false, true, true, true},
                      Precedence{"MutePressed", {}, false, false, true, false, true, false, true},
                      Precedence{"UnmutePressed", {}, false, true, true, false, true, true, false},
                      Precedence{
                          "MuteThenPressedNotRemembered", {"--mute"}, false, false, true, false, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
