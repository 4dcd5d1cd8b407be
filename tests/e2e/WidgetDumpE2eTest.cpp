// The widget dump of --state-out: what a tool outside the program sees of the pages on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/ProgramRun.h"

namespace e2e {
namespace {

nlohmann::json RunWithReplay(TempDir& work, const std::string& replay, std::vector<std::string> extra) {
  WriteFile(work / "replay.txt", replay);
  std::vector<std::string> args{"--headless",
                                "--data-dir",
                                (work / "data").string(),
                                "--input",
                                (work / "replay.txt").string(),
                                "--state-out",
                                (work / "state.json").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  const RunResult r = RunProgram(args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return ReadJson(work / "state.json");
}

const nlohmann::json* FindWidget(const nlohmann::json& state, const std::string& path) {
  for (const auto& w : state["widgets"])
    if (w["path"] == path) return &w;
  return nullptr;
}

TEST(WidgetDump, ListsTheVisiblePageWithRectanglesInWindowPixelsAndTheBanner) {
  struct Case {
    const char* window;
    float scale;  // window pixels per pixel of the 540 x 960 window
  };
  for (const Case c : {Case{"540x960", 1.0f}, Case{"1080x1920", 2.0f}}) {
    SCOPED_TRACE(c.window);
    TempDir work;
    const nlohmann::json state = RunWithReplay(work, "# nothing to do\n", {"--frames", "400", "--window", c.window});
    ASSERT_TRUE(state.is_object());
    for (const auto& w : state["widgets"]) {
      SCOPED_TRACE(w.dump());
      EXPECT_TRUE(w["page"].is_null() || w["page"] == "Home");
      EXPECT_TRUE(w["kind"] == "button" || w["kind"] == "image" || w["kind"] == "text");
    }
    // PLAY: 640 x 200 reference pixels, 200 above the centre of the 1080 x 1920 canvas.
    const nlohmann::json* play = FindWidget(state, "Canvas/Pages/Page_Home/btn_HomePlay");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ((*play)["page"], "Home");
    EXPECT_EQ((*play)["kind"], "button");
    EXPECT_EQ((*play)["interactable"], true);
    EXPECT_FLOAT_EQ((*play)["rect"]["x"].get<float>(), 110.0f * c.scale);
    EXPECT_FLOAT_EQ((*play)["rect"]["y"].get<float>(), 530.0f * c.scale);
    EXPECT_FLOAT_EQ((*play)["rect"]["w"].get<float>(), 320.0f * c.scale);
    EXPECT_FLOAT_EQ((*play)["rect"]["h"].get<float>(), 100.0f * c.scale);
    const nlohmann::json* caption = FindWidget(state, "Canvas/Pages/Page_Home/btn_HomePlay/btn_HomePlayCaption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ((*caption)["kind"], "text");
    EXPECT_EQ((*caption)["text"], "PLAY");
    // The text itself is narrower than the button it sits in.
    EXPECT_GT((*caption)["drawn"]["x"].get<float>(), (*play)["rect"]["x"].get<float>());
    EXPECT_LT((*caption)["drawn"]["w"].get<float>(), (*play)["rect"]["w"].get<float>());
    // The banner shows by now: a strip across the bottom, listed with no page.
    ASSERT_TRUE(state["banner"].is_object()) << state["banner"];
    EXPECT_EQ(state["banner"]["x"], 0.0);
    EXPECT_EQ(state["banner"]["y"], 0.0);
    EXPECT_FLOAT_EQ(state["banner"]["w"].get<float>(), 540.0f * c.scale);
    const nlohmann::json* strip = FindWidget(state, "AdNetworks/AdBanner");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE((*strip)["page"].is_null());
  }
}

TEST(WidgetDump, ShowsButtonsThatCannotBeUsedAndNoBannerWithoutAds) {
  TempDir work;
  const nlohmann::json state = RunWithReplay(work, "30 click btn_HomeUpgrades\n", {"--frames", "400", "--no-ads"});
  ASSERT_TRUE(state.is_object());
  EXPECT_TRUE(state["banner"].is_null());
  EXPECT_EQ(FindWidget(state, "Canvas/Pages/Page_Home/btn_HomePlay"), nullptr);
  // With no coins no level can be bought: each row's buy button shows, greyed out.
  int buyButtons = 0;
  for (const auto& w : state["widgets"]) {
    EXPECT_EQ(w["page"], "Upgrades") << w.dump();
    if (w["kind"] == "button" && w["path"].get<std::string>().ends_with("/btn_UpgradeItem")) {
      ++buyButtons;
      EXPECT_EQ(w["interactable"], false) << w.dump();
    }
  }
  EXPECT_EQ(buyButtons, 5);
  const nlohmann::json* back = FindWidget(state, "Canvas/Pages/Page_Upgrades/btn_UpgradesBack");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ((*back)["interactable"], true);
}

// HOME from the pause page loads the scene anew; the ad networks' canvas survives the load and its banner
// is still listed, with the new scene's home page.
TEST(WidgetDump, TheBannerSurvivesPauseThenHome) {
  TempDir work;
  const nlohmann::json state =
      RunWithReplay(work, "30 click btn_HomePlay\n90 click btn_Pause\n120 click btn_PauseHome\n", {"--frames", "400"});
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["page"], "Home");
  EXPECT_EQ(state["inputErrors"], 0);
  EXPECT_NE(FindWidget(state, "Canvas/Pages/Page_Home/btn_HomePlay"), nullptr);
  ASSERT_TRUE(state["banner"].is_object()) << state["banner"];
  const nlohmann::json* strip = FindWidget(state, "AdNetworks/AdBanner");
  ASSERT_NE(strip, nullptr) << "the banner shows but the dump does not list it";
  EXPECT_EQ((*strip)["rect"], state["banner"]);
  EXPECT_NE(FindWidget(state, "AdNetworks/AdBanner/txt_AdBanner"), nullptr);
}

}  // namespace
}  // namespace e2e
