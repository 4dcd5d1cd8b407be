// A real window under Xvfb with a window manager: full screen on and off around a scene reload, a
// landing after it, the first window on a small desktop, and the settings a launch leaves to the next.
// The X side is driven by window_session.sh; this test prepares the save and checks what it saw.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "e2e/ProgramRun.h"

namespace e2e {
namespace {

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

Geometry Parse(const std::string& text) {
  Geometry g;
  std::istringstream in(text);
  in >> g.x >> g.y >> g.width >> g.height;
  return g;
}

std::string Describe(const Geometry& g) {
  return std::to_string(g.width) + "x" + std::to_string(g.height) + " at " + std::to_string(g.x) + "," +
         std::to_string(g.y);
}

TEST(WindowSession, FullScreenAroundAReloadLeavesTheWorldAtItsSizeAndTheWindowIsRemembered) {
  TempDir data;
  TempDir work;
  // Two levels of the jump and slide upgrades bring the fresh layout's second stage within a full slide
  // from rest, which needs no timing.
  nlohmann::ordered_json record = TutorialDoneRecord();
  record["Level_Jump"] = 2;
  record["Level_Move"] = 2;
  PrepareSave(data.Path(), record);
  std::string out;
  const int status = RunShell("bash '" TOLVANE_SOURCE_DIR "/tests/e2e/window_session.sh' '" TOLVANE_BINARY "' '" +
                                  data.Path().string() + "' '" + work.Path().string() + "'",
                              "", out);
  if (status == 77) GTEST_SKIP() << "no X test tools here: " << out;
  ASSERT_EQ(status, 0) << out;
  std::map<std::string, std::string> seen;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (const auto eq = line.find('='); eq != std::string::npos) seen[line.substr(0, eq)] = line.substr(eq + 1);
  ASSERT_EQ(seen["done"], "1") << out;
  const auto at = [&](const char* name) { return Parse(seen[name]); };

  // The default window fits a 1920 x 1080 desktop as it is; full screen covers it.
  EXPECT_EQ(at("window_first").width, 540) << out;
  EXPECT_EQ(at("window_first").height, 960) << out;
  EXPECT_EQ(at("fullscreen_first").width, 1920) << out;
  EXPECT_EQ(at("fullscreen_first").height, 1080) << out;
  // Back from full screen after a reload there: the same window, and the home page as it looked before
  // (the world at its size). The old stuck zoom gave 0.23 here, a sound run under 0.01.
  EXPECT_EQ(Describe(at("window_after")), Describe(at("window_first"))) << out;
  EXPECT_LT(std::stod(seen["home_difference"]), 0.05) << "the world changed size: " << out;
  // The slide after it landed in the next slingshot.
  const nlohmann::json state = ReadJson(work / "state1.json");
  ASSERT_TRUE(state.is_object()) << ReadFile(work / "stderr-first.txt");
  EXPECT_EQ(state["run"]["landings"], 1) << out;
  EXPECT_EQ(state["score"], 1) << out;
  // 15.36 units across the 540 x 960 window, as before the full screen.
  EXPECT_NEAR(state["view"]["cameraSize"].get<double>(), 13.6533, 1e-3) << state["view"];

  // Remembered: the window's place, then full screen and the mute, and the place again after it.
  EXPECT_EQ(Describe(at("window_second")), Describe(at("window_after"))) << out;
  const nlohmann::json second = ReadJson(work / "settings-second.json");
  EXPECT_EQ(second["fullscreen"], true) << second;
  EXPECT_EQ(second["muted"], true) << second;
  EXPECT_EQ(at("fullscreen_third").width, 1920) << out;
  EXPECT_EQ(Describe(at("window_third")), Describe(at("window_second"))) << out;
  const nlohmann::json third = ReadJson(work / "settings-third.json");
  EXPECT_EQ(third["fullscreen"], false) << third;
  EXPECT_EQ(third["muted"], true) << third;
  EXPECT_EQ(third["window"]["width"], 540) << third;

  // A damaged file: one line of warning, the defaults, and a sound file after the run.
  const RunResult damaged{0, "", ReadFile(work / "stderr-damaged.txt")};
  ASSERT_EQ(damaged.ErrLines().size(), 1u) << damaged.err;
  EXPECT_NE(damaged.err.find("ignoring the damaged settings file"), std::string::npos) << damaged.err;
  EXPECT_EQ(at("window_damaged").width, 540) << out;
  EXPECT_TRUE(ReadJson(work / "settings-damaged.json").is_object());

  // A 1366 x 768 desktop: the first window is smaller at the same shape and wholly on it.
  const Geometry small = at("window_small");
  EXPECT_LT(small.height, 768) << out;
  EXPECT_GE(small.y, 0) << out;
  EXPECT_LE(small.y + small.height, 768) << out;
  EXPECT_NEAR(static_cast<double>(small.width) / small.height, 540.0 / 960.0, 0.005) << out;
}

}  // namespace
}  // namespace e2e
