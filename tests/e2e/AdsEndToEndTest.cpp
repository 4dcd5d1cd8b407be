// End-to-end tests of the ads in the program: the binary runs headless with replays and the log on, and
// its state dump and log are checked from outside.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "e2e/ProgramRun.h"

namespace e2e {
namespace {

// Gestures in pixels of the 540 x 960 window, origin bottom left: from rest, a pump and a slide on the
// next rise that reach the second stage of a fresh layout, and the weak slide that comes down in the sea.
std::string PumpAndSlide(int frame) {
  auto at = [frame](int after) { return std::to_string(frame + after); };
  return at(0) + " press 270 480\n" + at(2) + " release 270 480\n" + at(47) + " press 270 480\n" + at(50) +
         " move 132 335\n" + at(53) + " release 132 335\n";
}
std::string ShortSlide(int frame) {
  return std::to_string(frame) + " press 270 480\n" + std::to_string(frame + 5) + " move 210 330\n" +
         std::to_string(frame + 10) + " release 210 330\n";
}
// A point scored, then a fall from the second stage; the continue offer counts down from about frame 590
// to 740.
const std::string kScoreThenFall = "30 click btn_HomePlay\n" + PumpAndSlide(200) + ShortSlide(450);

class AdsEndToEndTest : public ::testing::Test {
 protected:
  // The tutorial done; the last game-over ad long ago when asked (the program runs on the real clock).
  void PrepareRecord(bool gameOverAdDue) {
    nlohmann::ordered_json record = TutorialDoneRecord();
    if (gameOverAdDue) {
      const auto now =
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
      record["AdLastRun"] = static_cast<int>(now - 1000);
    }
    PrepareSave(data_.Path(), record);
  }
  nlohmann::json Play(const std::string& replay, std::vector<std::string> extra) {
    const auto input = work_ / "replay.txt";
    WriteFile(input, replay);
    std::vector<std::string> args{"--headless", "--log",        "--data-dir",  data_.Path().string(),
                                  "--input",    input.string(), "--state-out", (work_ / "state.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    last_ = RunProgram(args);
    EXPECT_EQ(last_.exitCode, 0) << last_.err;
    return ReadJson(work_ / "state.json");
  }
  bool Logged(const std::string& text) const { return last_.err.find(text) != std::string::npos; }

  TempDir data_;
  TempDir work_;
  RunResult last_;
};

TEST_F(AdsEndToEndTest, AWatchedContinueVideoKeepsTheScoreAndPlayGoesOn) {
  PrepareRecord(false);
  const auto state = Play(kScoreThenFall + "650 click btn_ContinueVideo\n", {"--ads-fill", "1", "--frames", "1800"});
  ASSERT_TRUE(state.is_object()) << last_.err;
  EXPECT_EQ(state["inputErrors"], 0);
  EXPECT_EQ(state["page"], "GamePlay");
  EXPECT_EQ(state["score"], 1);
  EXPECT_EQ(state["run"]["games"], 0);  // the continued game is still going
  EXPECT_EQ(state["saved"]["HighScore"], 1);
  EXPECT_TRUE(Logged("Ads: Chartboost shows a rewarded video"));
  const auto watched = last_.err.find("Ads: Chartboost advert watched to its end");
  ASSERT_NE(watched, std::string::npos);
  // The character lands in a stage again after the continue.
  EXPECT_NE(last_.err.find("Setting stage [", last_.err.find("Reloading game", watched)), std::string::npos);
}

// The widget of the state dump at this slash path; null when it is not on screen.
const nlohmann::json* Widget(const nlohmann::json& state, const std::string& path) {
  for (const auto& w : state["widgets"])
    if (w["path"] == path) return &w;
  return nullptr;
}

TEST_F(AdsEndToEndTest, TheCoinVideoOnTheGameOverPageShowsInYourCoins) {
  PrepareRecord(false);
  const auto state = Play("30 click btn_HomePlay\n" + ShortSlide(200) + "450 click btn_GameOverAddCoins\n",
                          {"--ads-fill", "1", "--frames", "850"});
  ASSERT_TRUE(state.is_object()) << last_.err;
  EXPECT_EQ(state["inputErrors"], 0);
  EXPECT_EQ(state["page"], "GameOver");
  EXPECT_TRUE(Logged("Ads: Chartboost advert watched to its end"));
  const int coins = state["saved"]["Coins"].get<int>();
  EXPECT_EQ(coins, 600);  // a game of no points, then the video
  const nlohmann::json* balance = Widget(state, "Canvas/Pages/Page_GameOver/Card/txt_GameOverTotalCoinsLbl");
  ASSERT_NE(balance, nullptr);
  EXPECT_EQ((*balance)["text"], std::to_string(coins));
}

struct NoVideoCase {
  const char* name;
  std::vector<std::string> options;
  bool vexalSupported;
};

class AdsNoVideoTest : public AdsEndToEndTest, public ::testing::WithParamInterface<NoVideoCase> {};

// With no video to show, a pressed continue still ends in the game over, and the game's coins are saved
// once, with the balance they make.
TEST_P(AdsNoVideoTest, APressedContinueRunsOutIntoTheGameOverWithTheCoinsSaved) {
  const NoVideoCase c = GetParam();
  PrepareRecord(false);
  std::vector<std::string> options = c.options;
  options.insert(options.end(), {"--frames", "1800"});
  const auto state = Play(kScoreThenFall + "650 click btn_ContinueVideo\n", options);
  ASSERT_TRUE(state.is_object()) << last_.err;
  EXPECT_EQ(state["inputErrors"], 0);
  EXPECT_EQ(state["page"], "GameOver");
  EXPECT_EQ(state["score"], 1);
  EXPECT_TRUE(Logged("Continuing with the game"));
  EXPECT_FALSE(Logged("Ads: "));
  EXPECT_EQ(Logged("Vexal Ads Platform not supported"), !c.vexalSupported);
  const int coins = state["saved"]["Coins"].get<int>();
  EXPECT_GT(coins, 0);  // the game's coins, earned at its end
  const std::string saved = "Setting data: Coins to value: ";
  const auto first = last_.err.find(saved);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(last_.err.find(saved, first + 1), std::string::npos) << "the coins were added more than once";
  EXPECT_EQ(last_.err.substr(first + saved.size(), std::to_string(coins).size() + 1), std::to_string(coins) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Ads, AdsNoVideoTest,
                         ::testing::Values(NoVideoCase{"NoAds", {"--no-ads"}, false},
                                           NoVideoCase{"NothingFills", {"--ads-fill", "0"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BlockCase {
  const char* name;
  std::vector<std::string> options;
  bool blocked;
};

class AdsBlockingTest : public AdsEndToEndTest, public ::testing::WithParamInterface<BlockCase> {};

// Three games lost at once, each restarted from the game-over page a few seconds after its fall; the
// first game over has its full-screen ad due. Without ads every restart goes through; with them the
// advert covers the page at the first restart.
TEST_P(AdsBlockingTest, TheGameOverAdCoversTheRestartOnlyWhenAdsRun) {
  const BlockCase c = GetParam();
  PrepareRecord(true);
  std::string replay = "30 click btn_HomePlay\n";
  for (int game = 0; game < 3; ++game) {
    const int f = 200 + game * 600;
    replay += ShortSlide(f) + std::to_string(f + 250) + " click btn_GameOverRestart\n";
  }
  std::vector<std::string> options = c.options;
  options.insert(options.end(), {"--frames", "1800"});
  const auto state = Play(replay, options);
  ASSERT_TRUE(state.is_object()) << last_.err;
  EXPECT_TRUE(Logged("Showing game over ad"));
  EXPECT_EQ(Logged("Ads: Vexal shows an interstitial"), c.blocked);
  EXPECT_EQ(state["inputErrors"].get<int>() > 0, c.blocked);
  if (!c.blocked) {
    EXPECT_EQ(state["run"]["games"], 3);
    EXPECT_FALSE(Logged("Ads: "));
  }
}

INSTANTIATE_TEST_SUITE_P(Ads, AdsBlockingTest,
                         ::testing::Values(BlockCase{"NoAds", {"--no-ads"}, false},
                                           BlockCase{"AdsFill", {"--ads-fill", "1"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
