#include "app/SettingsFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "e2e/ProgramRun.h"

namespace {

using app::ProgramSettings;
using app::SettingsFile;

TEST(SettingsFile, KeepsTheWindowFullScreenAndMuteBetweenLaunches) {
  e2e::TempDir dir;
  const SettingsFile file(dir / "tolvane" / "settings.json");
  std::string problem;
  EXPECT_EQ(file.Load(problem), ProgramSettings{}) << "no file: the defaults";
  EXPECT_EQ(problem, "");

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

TEST(SettingsFile, LivesUnderTheConfigFolderOfTheUser) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  const Case cases[] = {{"/cfg", "/home/p", "/cfg/tolvane/settings.json"},
                        {nullptr, "/home/p", "/home/p/.config/tolvane/settings.json"},
                        {"relative/cfg", "/home/p", "/home/p/.config/tolvane/settings.json"},
                        {nullptr, nullptr, ""}};
  const std::string oldXdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  for (const Case& c : cases) {
    c.xdg ? setenv("XDG_CONFIG_HOME", c.xdg, 1) : unsetenv("XDG_CONFIG_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    EXPECT_EQ(SettingsFile::DefaultPath().string(), c.expected);
  }
  oldXdg.empty() ? unsetenv("XDG_CONFIG_HOME") : setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
  oldHome.empty() ? unsetenv("HOME") : setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
