#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/loop/Engine.h"
#include "engine/render/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/persistence/GameData.h"
#include "scene/SceneRegistry.h"

namespace {

namespace fs = std::filesystem;

// The program run headless on a data folder of its own, with a replay, reporting its end state.
class AdsEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tolvane_ads_e2e_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A saved record as after the first game: the tutorial done; the last game-over ad long ago if asked.
  void SeedPlayedRecord(bool gameOverAdDue = false) {
    engine::KeyValueStore store(dir_ / "data");
    engine::KeyValueStore::SetDefault(&store);
    {
      engine::Engine engine({true, 1, 540, 960});
      engine::Platform platform(engine, {true, true, false, 540, 960});
      scene::RegisterScenes(engine);
      engine.LoadScene(scene::kMainSceneName);
      game::GameData& data = *engine.scene().FindObjectOfType<game::GameData>();
      data.SetInt("isTutorOn", 0);
      if (gameOverAdDue) data.SetInt("AdLastRun", data.GetInt("AdLastRun") - 1000);
    }
    engine::KeyValueStore::SetDefault(nullptr);
  }

  struct Run {
    int exitCode = -1;
    std::string output;  // standard output and error
    nlohmann::json state;
  };
  Run RunGame(const std::string& replay, const std::string& options) {
    const fs::path input = dir_ / "replay.txt";
    const fs::path state = dir_ / "state.json";
    std::ofstream(input) << replay;
    const std::string replayOption = replay.empty() ? "" : " --input " + input.string();
    const std::string command = std::string(TOLVANE_BINARY) + " --headless --log --data-dir " +
                                (dir_ / "data").string() + replayOption + " --state-out " + state.string() + " " +
                                options + " 2>&1";
    Run run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    run.exitCode = WEXITSTATUS(pclose(pipe));
    std::ifstream in(state);
    if (in) run.state = nlohmann::json::parse(in, nullptr, false);
    return run;
  }
  static bool Logged(const Run& run, const std::string& line) { return run.output.find(line) != std::string::npos; }

  fs::path dir_;
};

// Frames of the replays: the game starts at frame 10; a full slide from rest scores the first point
// (landing by frame ~200); at 300 a half-strength slide falls short into the sea.
const std::string kScoreThenFall =
    "10 click btn_HomePlay\n"
    "70 press 270 480\n71 move 120 400\n77 release 120 400\n"
    "300 press 270 600\n301 move 164 373\n307 release 164 373\n";

TEST_F(AdsEndToEndTest, AWatchedContinueVideoKeepsTheScoreAndPlayGoesOn) {
  SeedPlayedRecord();
  const Run run = RunGame(kScoreThenFall + "600 click btn_ContinueVideo\n", "--ads-fill 1 --frames 1500");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_TRUE(run.state.is_object()) << run.output;
  EXPECT_EQ(run.state["inputErrors"], 0);
  EXPECT_EQ(run.state["page"], "GamePlay");
  EXPECT_EQ(run.state["score"], 1);
  EXPECT_EQ(run.state["run"]["games"], 1);  // a second fall would have ended the game
  EXPECT_EQ(run.state["saved"]["HighScore"], 1);
  EXPECT_TRUE(Logged(run, "Ads: Chartboost shows a rewarded video"));
  const auto watched = run.output.find("Ads: Chartboost advert watched to its end");
  ASSERT_NE(watched, std::string::npos);
  // The character lands in a stage again after the continue.
  EXPECT_NE(run.output.find("Setting stage [", run.output.find("Reloading game", watched)), std::string::npos);
}

TEST_F(AdsEndToEndTest, WithoutAdsNothingShowsAndTheContinueOfferRunsOutIntoTheGameOver) {
  SeedPlayedRecord();
  const Run run = RunGame(kScoreThenFall + "600 click btn_ContinueVideo\n", "--no-ads --frames 1500");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_TRUE(run.state.is_object()) << run.output;
  EXPECT_EQ(run.state["inputErrors"], 0);
  EXPECT_EQ(run.state["page"], "GameOver");
  EXPECT_EQ(run.state["score"], 1);
  EXPECT_EQ(run.state["saved"]["Coins"], 20);  // a perfect combo landing: 1 point x 2 x 10
  EXPECT_FALSE(Logged(run, "Ads: "));
  EXPECT_TRUE(Logged(run, "Vexal Ads Platform not supported"));
}

struct BlockCase {
  const char* name;
  const char* options;
  bool blocked;
};

class AdsBlockingTest : public AdsEndToEndTest, public ::testing::WithParamInterface<BlockCase> {};

// Three games lost at once, each restarted from the game-over page two seconds after its game over; the
// first game over has its full-screen ad due. Without ads every restart goes through; with them the
// advert covers the page at the first restart.
TEST_P(AdsBlockingTest, TheGameOverAdCoversTheRestartOnlyWhenAdsRun) {
  const BlockCase c = GetParam();
  SeedPlayedRecord(true);
  std::string replay = "10 click btn_HomePlay\n";
  for (int game = 0; game < 3; ++game) {
    const int f = 70 + game * 500;
    replay += std::to_string(f) + " press 270 600\n" + std::to_string(f + 1) + " move 164 373\n" +
              std::to_string(f + 7) + " release 164 373\n" + std::to_string(f + 200) + " click btn_GameOverRestart\n";
  }
  const Run run = RunGame(replay, std::string(c.options) + " --frames 1500");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_TRUE(run.state.is_object()) << run.output;
  EXPECT_EQ(Logged(run, "Ads: Vexal shows an interstitial"), c.blocked);
  EXPECT_EQ(run.state["inputErrors"].get<int>() > 0, c.blocked);
  EXPECT_TRUE(Logged(run, "Showing game over ad"));  // due both times
  if (!c.blocked) {
    EXPECT_EQ(run.state["run"]["games"], 3);
    EXPECT_FALSE(Logged(run, "Ads: "));
  }
}

INSTANTIATE_TEST_SUITE_P(Ads, AdsBlockingTest,
                         ::testing::Values(BlockCase{"NoAds", "--no-ads", false},
                                           BlockCase{"AdsFill", "--ads-fill 1", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
