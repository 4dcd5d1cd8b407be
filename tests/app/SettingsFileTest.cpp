/*
 * Checks how the settings file is saved, loaded, refused and located, and what a windowed run
 * prints when it cannot use the file. Load returns the settings and reports through the string
 * passed in: empty when the file was taken or there was none, otherwise the reason, and then the
 * settings are the defaults. The tables that load from disk give each row its own temporary
 * folder, so no row sees what another left.
 */
#include "app/SettingsFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/RememberedWindow.h"
#include "e2e/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using app::ProgramSettings;
using app::SettingsFile;

TEST(SettingsFile, KeepsTheWindowFullScreenAndMuteBetweenLaunches) {
  e2e::TempDir dir;
  // The tolvane folder does not exist yet: Load must treat that as no file, and Save must create
  // the folder.
  const SettingsFile file(dir / "tolvane" / "settings.json");
  std::string problem;
  EXPECT_EQ(file.Load(problem), ProgramSettings{}) << "no file: the defaults";
  EXPECT_EQ(problem, "");

  // The negative x is a legal position and has to come back with its sign.
  const ProgramSettings settings{engine::WindowFit::Area{-20, 35, 450, 800}, true, true};
  ASSERT_TRUE(file.Save(settings, problem)) << problem;
  EXPECT_EQ(file.Load(problem), settings);
  EXPECT_EQ(problem, "");
  for (const auto& entry : std::filesystem::directory_iterator(dir / "tolvane"))
    EXPECT_EQ(entry.path().filename(), "settings.json") << "no temporary left behind";
}

TEST(SettingsFile, ADamagedFileGivesTheDefaultsAndSaysWhatIsWrong) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // The rows go from the outside in: text cut off before its end, JSON of the wrong type, a member
  // of the wrong type, then single fields that are mistyped, out of range or absent.
  const Case cases[] = {
      {"{\"window\": {\"x\": 1", "not JSON"},
      {"[1, 2]", "not a JSON object"},
      {"{\"window\": 5}", "window is not an object"},
      {"{\"window\": {\"x\": \"left\", \"y\": 0, \"width\": 540, \"height\": 960}}", "window.x is not a whole number"},
      {"{\"window\": {\"x\": 0, \"y\": 0, \"width\": 10, \"height\": 960}}", "window.width is not from 64 to 8192"},
      {"{\"window\": {\"x\": 0, \"y\": 0, \"width\": 540}}", "height"},
      {"{\"fullscreen\": \"yes\"}", "fullscreen is not true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    e2e::TempDir dir;
    e2e::WriteFile(dir / "settings.json", c.text);
    std::string problem;
    EXPECT_EQ(SettingsFile(dir / "settings.json").Load(problem), ProgramSettings{});
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
}

// The window is held to the command line's limits, each bound and one step past it; a value past one is a
// damaged file.
TEST(SettingsFile, TheWindowIsHeldToTheCommandLinesLimits) {
  struct Case {
    // Wider than 32 bits so that a row can hold a number that an int could not.
    long long x, y, width, height;
    const char* problem;  // "" when the window loads
  };
  // 4294967836 is 2^32 + 540, so a value cut to 32 bits before the check would pass as a width of
  // 540. 8192 by 4097 has both sides in range and fails on the pixel count alone. Where x and y
  // are both too large, the message names x.
  const Case cases[] = {
      {0, 0, 64, 64, ""},
      {0, 0, 63, 960, "window.width is not from 64 to 8192"},
      {0, 0, 540, 63, "window.height is not from 64 to 8192"},
      {0, 0, 8192, 4096, ""},
      {0, 0, 4096, 8192, ""},
      {0, 0, 8193, 960, "window.width is not from 64 to 8192"},
      {0, 0, 8192, 4097, "more than 8192x4096 pixels"},
      {0, 0, 4294967836LL, 960, "window.width is not from 64 to 8192"},
      {-32768, 32767, 540, 960, ""},
      {-32769, 0, 540, 960, "window.x is not from -32768 to 32767"},
      {0, 32768, 540, 960, "window.y is not from -32768 to 32767"},
      {2147483647, 2147483647, 540, 960, "window.x is not from -32768 to 32767"},
  };
  for (const Case& c : cases) {
    // muted is written as true, unlike the default, so that the loaded value shows whether
    // anything of a refused file got through.
    const std::string text = "{\"window\": {\"x\": " + std::to_string(c.x) + ", \"y\": " + std::to_string(c.y) +
                             ", \"width\": " + std::to_string(c.width) + ", \"height\": " + std::to_string(c.height) +
                             "}, \"muted\": true}";
    SCOPED_TRACE(text);
    e2e::TempDir dir;
    e2e::WriteFile(dir / "settings.json", text);
    std::string problem;
    const ProgramSettings loaded = SettingsFile(dir / "settings.json").Load(problem);
    // The empty case needs its own check, because find("") succeeds in any string and would let an
    // unexpected problem pass.
    if (*c.problem == '\0')
      EXPECT_EQ(problem, "");
    else
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    EXPECT_EQ(loaded.window.has_value(), problem.empty());
    EXPECT_EQ(loaded.muted, problem.empty()) << "a damaged file gives the defaults whole";
  }
}

// What is at the settings path may be no file at all: refused at once (never waited on or read whole),
// and only a file or nothing may be written over.
TEST(SettingsFile, SomethingThatIsNotASettingsFileIsRefusedAtOnce) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. They return void,
    // which ASSERT_EQ needs inside a function.
    void (*make)(const fs::path&);
    const char* problem;  // "" for none: the defaults, as with no file
    bool replaceable;
  };
  // Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends, so both must
  // be recognised before any read. The link to /dev/zero is judged by its target. The oversized
  // file is 65537 bytes, one past the cap; it is still a regular file and so may be replaced. A
  // link to nothing counts as no file.
  const Case cases[] = {
      {"FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }, "it is a FIFO, not a regular file",
       false},
      {"folder", [](const fs::path& f) { fs::create_directory(f); }, "it is a folder, not a regular file", false},
      {"/dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
       "it is a character device, not a regular file", false},
      {"over the cap", [](const fs::path& f) { e2e::WriteFile(f, std::string((64 << 10) + 1, ' ')); },
       "it is larger than 64 KB, the most it may be", true},
      {"dangling link", [](const fs::path& f) { fs::create_symlink("gone.json", f); }, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    const fs::path path = dir / "settings.json";
    c.make(path);
    const SettingsFile file(path);
    std::string problem;
    EXPECT_EQ(file.Load(problem), ProgramSettings{});
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(file.Replaceable(), c.replaceable);
    std::vector<fs::path> left;
    // The iterator gives links by their own name, so the dangling link is still listed as
    // settings.json. Its target would lie in this same folder, so creating gone.json would show up
    // as a second entry.
    for (const auto& e : fs::directory_iterator(dir.Path())) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<fs::path>{"settings.json"}) << "nothing else on disk changes";
  }
}

// A windowed run says in one line what is wrong with the file and whether it will write a new one.
TEST(SettingsFile, AWindowedRunSaysWhetherItWritesTheFileAnewOrLeavesItAlone) {
  struct Case {
    const char* name;
    void (*make)(const fs::path&);
    const char* line;
  };
  const Case cases[] = {
      {"damaged", [](const fs::path& f) { e2e::WriteFile(f, "{ not json"); },
       "tolvane: ignoring the damaged settings file PATH (not JSON); it is written anew\n"},
      {"FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); },
       "tolvane: ignoring the settings file PATH (it is a FIFO, not a regular file); it is left as it is and this "
       "run's window is not remembered\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    // The folder name holds a raw escape byte, which must reach the terminal only as the visible
    // text \x1B.
    const fs::path path = dir / "a\x1b[2Jb" / "settings.json";
    fs::create_directories(path.parent_path());
    c.make(path);
    app::ProgramOptions options;
    // Capturing has to begin before the window object is built, since the message is written
    // during its construction.
    testing::internal::CaptureStderr();
    const app::RememberedWindow window(options, SettingsFile(path));
    std::string line = c.line;
    // PATH in the expected line is swapped for this row's real path, with the escape byte in its
    // printed form. Comparing the whole output then also proves that nothing else was printed.
    line.replace(line.find("PATH"), 4, (dir / "a\\x1B[2Jb" / "settings.json").string());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
    EXPECT_EQ(window.Loaded(), ProgramSettings{});
  }
}

TEST(SettingsFile, LivesUnderTheConfigFolderOfTheUser) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  // An absolute XDG_CONFIG_HOME wins over HOME, a relative one is passed over as if unset, and
  // with neither variable the path is empty.
  const Case cases[] = {{"/cfg", "/home/p", "/cfg/tolvane/settings.json"},
                        {nullptr, "/home/p", "/home/p/.config/tolvane/settings.json"},
                        {"relative/cfg", "/home/p", "/home/p/.config/tolvane/settings.json"},
                        {nullptr, nullptr, ""}};
  // The values are copied into strings because the pointer from getenv may not outlive the setenv
  // and unsetenv calls below.
  const std::string oldXdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  for (const Case& c : cases) {
    // A null in the table goes to unsetenv, as setenv needs a real string; the final 1 lets it
    // overwrite the present value.
    c.xdg ? setenv("XDG_CONFIG_HOME", c.xdg, 1) : unsetenv("XDG_CONFIG_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    EXPECT_EQ(SettingsFile::DefaultPath().string(), c.expected);
  }
  // The environment belongs to the whole process, so without this later tests would run with both
  // variables unset, as the last row leaves them.
  oldXdg.empty() ? unsetenv("XDG_CONFIG_HOME") : setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
  oldHome.empty() ? unsetenv("HOME") : setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
