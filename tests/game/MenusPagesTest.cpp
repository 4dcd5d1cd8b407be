/*
 * Drives the menu pages and menu buttons through a headless-style MenusScene and checks what a
 * player would see and what gets saved. A test writes fields of the saved record, calls a page,
 * button or score method, then reads back active pages, label texts, sprite paths, saved fields
 * and sound play counts. Writing a field does not redraw labels or badges, so the order of write,
 * call and check matters throughout. The upgrade tests share one price ladder: 2000 coins for the
 * first level, 4000 for the second, 16000 for the fourth and 30000 for the fifth.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenusScene.h"
#include "engine/device/Log.h"
#include "engine/loop/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace {

using Pages = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so each one gets its own engine and empty memory
// store and begins as a first launch. Levels, coins and switches set in one test do not reach the
// next.
class MenusPagesTest : public ::testing::Test {
 protected:
  void SetUp() override { scene.Start(); }

  // Reads the value the game holds in memory. Tests that need proof of a write to the store look
  // at StoredRecord() as well.
  int Saved(const std::string& field) { return scene.data->GetInt(field); }
  // Takes the first badge as the answer and reports a non-fatal failure for each badge that
  // differs from it, so a true or false result speaks for the whole set. The list must not be
  // empty, because front() is read without a check.
  bool BadgesShown() {
    for (engine::GameObject* badge : scene.badges)
      if (badge->ActiveSelf() != scene.badges.front()->ActiveSelf()) ADD_FAILURE() << "badges disagree";
    return scene.badges.front()->ActiveSelf();
  }
  engine::RectTransform& Rect(const std::string& page) {
    return *scene.Page(page)->GetComponent<engine::RectTransform>();
  }
  // An image without a sprite yields an empty path, so a comparison fails with a readable message
  // instead of dereferencing null.
  std::string SpritePath(engine::Image* image) { return image->sprite ? image->sprite->Path() : ""; }

  menus_test::MenusScene scene;
};

TEST_F(MenusPagesTest, StartUpShowsOnlyHomeWithBestScoreZeroAndNoBadges) {
  EXPECT_EQ(scene.ActivePages(), Pages{"Home"});
  EXPECT_EQ(scene.assets->lbl_BestScore->GetText(), "0");
  EXPECT_FALSE(BadgesShown());
  for (const char* name : menus_test::MenusScene::kPages) {
    // Hidden pages are parked at x = -5000 as well as deactivated. Both horizontal offsets hold
    // the same number, so a page is shifted whole and keeps its width.
    const float x = std::string(name) == "Home" ? 0.0f : -5000.0f;
    EXPECT_EQ(Rect(name).offsetMin.x, x) << name;
    EXPECT_EQ(Rect(name).offsetMax.x, x) << name;
    EXPECT_EQ(Rect(name).offsetMin.y, 0.0f) << name;
    EXPECT_EQ(Rect(name).offsetMax.y, 0.0f) << name;
  }
}

TEST_F(MenusPagesTest, ShowPageShowsExactlyOnePageAndAnUnknownNameLeavesAllHidden) {
  scene.pages->ShowPage("Statistics");
  EXPECT_EQ(scene.ActivePages(), Pages{"Statistics"});
  EXPECT_EQ(Rect("Home").offsetMin.x, -5000.0f);
  EXPECT_EQ(Rect("Statistics").offsetMin.x, 0.0f);

  // Capturing has to begin before the call whose message is looked for. The log is shared by the
  // whole process and outlives the fixture, which is why the test sets the capture back to 0 at
  // its end.
  engine::Log::Capture(50);
  scene.pages->ShowPage("Nowhere");
  EXPECT_EQ(scene.ActivePages(), Pages{});
  EXPECT_TRUE(engine::Log::CapturedContaining("Page_Nowhere"));
  engine::Log::Capture(0);
}

TEST_F(MenusPagesTest, HomeWhileTheGameIsOverShowsTheGameOverPage) {
  scene.data->SetInt("HighScore", 7);
  // The flag is read when ShowPage runs: the same request for "Home" leads to GameOver while it is
  // set and to Home once it is cleared.
  scene.play->isGameOver = true;
  scene.pages->ShowPage("Home");
  EXPECT_EQ(scene.ActivePages(), Pages{"GameOver"});
  EXPECT_EQ(scene.assets->lbl_BestScore->GetText(), "0");  // the home details were not refreshed
  scene.play->isGameOver = false;
  scene.pages->ShowPage("Home");
  EXPECT_EQ(scene.ActivePages(), Pages{"Home"});
  EXPECT_EQ(scene.assets->lbl_BestScore->GetText(), "7");
}

TEST_F(MenusPagesTest, BadgesFollowTheBalanceOnHomeAndAtTheEndOfAGameButNotOnTheUpgradePage) {
  scene.data->SetInt("Coins", 2000);
  EXPECT_FALSE(BadgesShown());  // nothing re-evaluates them yet
  scene.pages->ShowPage("Home");
  EXPECT_TRUE(BadgesShown());

  // One coin below the cheapest first level. Opening the upgrade page recomputes
  // HasAvailableUpgrade to false, yet the badges keep their old state until Home is shown or the
  // earned points are.
  scene.data->SetInt("Coins", 1999);
  scene.pages->ShowPage("Upgrades");
  EXPECT_FALSE(scene.pages->HasAvailableUpgrade);
  EXPECT_TRUE(BadgesShown());

  scene.score->ShowPointsEarned();  // the end of a game
  EXPECT_FALSE(BadgesShown());
  scene.data->SetInt("Coins", 2000);
  scene.score->ShowPointsEarned();
  EXPECT_TRUE(BadgesShown());
}

TEST_F(MenusPagesTest, GamePlayHidesTheGuidesAndShowsTheBoostWhileItLasts) {
  game::GameAssets& a = *scene.assets;
  // The boosted pass comes first, so the second pass proves that go_Passive is switched off again
  // and was not merely hidden from the start.
  for (int boost : {1, 0}) {
    // The guides are switched on again in each pass, since the previous ShowPage hid them and the
    // checks below would otherwise pass without any work done.
    a.go_Direction->SetActive(true);
    a.go_Guide->SetActive(true);
    a.go_GuideTutorial->SetActive(true);
    scene.data->SetInt("AdisCharUpg", boost);
    scene.pages->ShowPage("GamePlay");
    EXPECT_EQ(scene.ActivePages(), Pages{"GamePlay"});
    EXPECT_FALSE(a.go_Direction->ActiveSelf());
    EXPECT_FALSE(a.go_Guide->ActiveSelf());
    EXPECT_FALSE(a.go_GuideTutorial->ActiveSelf());
    EXPECT_EQ(a.go_Passive->ActiveSelf(), boost == 1);
  }
}

TEST_F(MenusPagesTest, StatisticsShowCaptionsAndSavedRecordsLineForLine) {
  // The six values all differ, so two records swapped between rows would show up in the text.
  const std::pair<const char*, int> records[] = {{"HighScore", 12}, {"BestCombo", 3},   {"BestPerfect", 4},
                                                 {"MostCombo", 5},  {"MostPerfect", 6}, {"MostSkipped", 2}};
  for (const auto& [field, value] : records) scene.data->SetInt(field, value);
  scene.pages->ShowPage("Statistics");
  EXPECT_EQ(scene.assets->lbl_StatsLeftMessage->GetText(),
            "Best score\n\nBest combo chain\nBest perfect chain\nMost combos in a game\nMost perfects in a game\n"
            "Most skips in a game");
  // The empty second line mirrors the one in the captions. Both labels need the same line breaks,
  // or each value below the best score would stand beside the wrong caption.
  EXPECT_EQ(scene.assets->lbl_StatsRighMessage->GetText(), "12\n\n3\n4\n5\n6\n2");
}

TEST_F(MenusPagesTest, SettingsShowEachSwitchWithItsSpriteAndLabel) {
  game::GameAssets& a = *scene.assets;
  // Only the sound switch is written; music still has its first-launch value, which is on.
  scene.data->SetInt("isSoundsOn", 0);
  scene.pages->ShowPage("Settings");
  EXPECT_EQ(a.lbl_toggleSounds->GetText(), "Sounds: OFF");
  EXPECT_EQ(SpritePath(a.img_toggleSounds), "Images/UI/Button/img_btnSoundsOff");
  EXPECT_EQ(a.lbl_toggleMusic->GetText(), "Music: ON");
  EXPECT_EQ(SpritePath(a.img_toggleMusic), "Images/UI/Button/img_btnMusicOn");

  scene.data->SetInt("isSoundsOn", 1);
  scene.data->SetInt("isMusicOn", 0);
  // Refreshes labels and sprites without changing page. The two switches now hold the opposite of
  // their earlier states, so a label tied to the wrong field would fail.
  scene.pages->UpdateSettingsPage();
  EXPECT_EQ(a.lbl_toggleSounds->GetText(), "Sounds: ON");
  EXPECT_EQ(SpritePath(a.img_toggleSounds), "Images/UI/Button/img_btnSoundsOn");
  EXPECT_EQ(a.lbl_toggleMusic->GetText(), "Music: OFF");
  EXPECT_EQ(SpritePath(a.img_toggleMusic), "Images/UI/Button/img_btnMusicOff");
}

// --- Upgrades -------------------------------------------------------------------------------------

constexpr const char* kLitBar = "Images/UI/Etc/img_UpgradeBarEnabled";

TEST_F(MenusPagesTest, BuyingJumpFrom2500CoinsLeaves500AndRefreshesThePage) {
  scene.data->SetInt("Coins", 2500);
  scene.buttons->BuyUpgrades("Jump");
  EXPECT_EQ(Saved("Coins"), 500);
  EXPECT_EQ(Saved("Level_Jump"), 1);
  // 2100 is 5% above 2000, the same gain the description reports as "+5% force".
  EXPECT_FLOAT_EQ(scene.settings->jumpForce, 2100.0f);
  EXPECT_EQ(scene.Plays("Upgrades", "Buy"), 1);
  const std::string stored = scene.StoredRecord();
  // The comma after the number closes the match, so 500 cannot be found inside 5000.
  EXPECT_NE(stored.find("\"Coins\":500,"), std::string::npos) << stored;
  EXPECT_NE(stored.find("\"Level_Jump\":1,"), std::string::npos) << stored;

  EXPECT_EQ(scene.assets->lbl_UpgradeAllCoins->GetText(), "500");
  EXPECT_EQ(scene.ItemText("Jump", "txt_ItemDescLbl"), "+5% force");
  EXPECT_EQ(scene.ItemText("Jump", "btn_UpgradeItem/txt_ItemBuyPrice"), "4000");
  // The next level costs 4000 and 500 coins are left, so the button is disabled but stays visible;
  // it is hidden only at the last level.
  EXPECT_FALSE(scene.BuyButton("Jump").GetComponent<engine::Button>()->interactable);
  EXPECT_EQ(scene.BarSprite("Jump", 1), kLitBar);
  EXPECT_NE(scene.BarSprite("Jump", 2), kLitBar);
  EXPECT_FALSE(scene.pages->HasAvailableUpgrade);
}

TEST_F(MenusPagesTest, CoinsEqualToThePriceSufficeAndOneCoinLessBuysNothing) {
  scene.data->SetInt("Coins", 1999);
  scene.pages->UpdateUpgradePage();
  EXPECT_FALSE(scene.BuyButton("Dura").GetComponent<engine::Button>()->interactable);
  // Calling the method directly bypasses the disabled button, so this shows that BuyUpgrades
  // checks the balance itself.
  scene.buttons->BuyUpgrades("Dura");
  EXPECT_EQ(Saved("Level_Dura"), 0);
  EXPECT_EQ(Saved("Coins"), 1999);
  EXPECT_EQ(scene.Plays("Upgrades", "Buy"), 0);

  scene.data->SetInt("Coins", 2000);
  scene.pages->UpdateUpgradePage();
  EXPECT_TRUE(scene.BuyButton("Dura").GetComponent<engine::Button>()->interactable);
  EXPECT_TRUE(scene.pages->HasAvailableUpgrade);
  scene.buttons->BuyUpgrades("Dura");
  EXPECT_EQ(Saved("Level_Dura"), 1);
  EXPECT_EQ(Saved("Coins"), 0);
  // One level adds one jump: 8 + 1 = 9.
  EXPECT_FLOAT_EQ(scene.settings->maxJumps, 9.0f);
  EXPECT_EQ(scene.ItemText("Dura", "txt_ItemDescLbl"), "+1 jumps");
}

TEST_F(MenusPagesTest, TheFifthLevelHidesTheBuyButtonWithAllBarsLit) {
  scene.data->SetInt("Coins", 100000);
  for (int i = 0; i < 5; ++i) scene.buttons->BuyUpgrades("Cmul");
  EXPECT_EQ(Saved("Level_Cmul"), 5);
  // The five levels of one item cost 60000 together, which leaves 40000.
  EXPECT_EQ(Saved("Coins"), 100000 - 60000);
  EXPECT_FALSE(scene.BuyButton("Cmul").ActiveSelf());
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(scene.BarSprite("Cmul", i), kLitBar) << i;
  EXPECT_EQ(scene.ItemText("Cmul", "txt_ItemDescLbl"), "+1 multiplier");
  EXPECT_TRUE(scene.BuyButton("Move").ActiveSelf());

  // The remaining 40000 would cover even the fifth level's 30000, so it is the level limit and not
  // the balance that refuses this purchase.
  scene.buttons->BuyUpgrades("Cmul");  // no sixth level
  EXPECT_EQ(Saved("Level_Cmul"), 5);
  EXPECT_EQ(Saved("Coins"), 40000);
  EXPECT_EQ(scene.Plays("Upgrades", "Buy"), 5);
}

// A level far past the last (a record changed in memory) lights the five bars it has and sums nothing
// past the 32-bit range.
TEST_F(MenusPagesTest, ALevelFarPastTheLastLightsEveryBarOnce) {
  scene.data->SetInt("AdisCharUpg", 1);
  // This is the largest 32-bit int, and the boost adds one more level. The sum, 2147483648, no
  // longer fits an int; as a float with seven significant digits it reads 2.147484e+09.
  scene.data->SetInt("Level_Dura", 2147483647);
  scene.pages->UpdateUpgradePage();
  EXPECT_FALSE(scene.BuyButton("Dura").ActiveSelf());
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(scene.BarSprite("Dura", i), kLitBar) << i;
  EXPECT_EQ(scene.ItemText("Dura", "txt_ItemDescLbl"), "+2.147484e+09 jumps");
}

TEST_F(MenusPagesTest, NoUpgradeIsAvailableWhenEachIsMaxedOrPricedAboveTheBalance) {
  scene.data->SetInt("Level_Jump", 5);
  scene.data->SetInt("Level_Cmul", 5);
  scene.data->SetInt("Level_Move", 4);  // next level 30000
  scene.data->SetInt("Level_Pmul", 4);
  scene.data->SetInt("Level_Dura", 3);  // next level 16000
  // Jump and Cmul are at the last level, Move and Pmul need 30000, and Dura is one coin short of
  // 16000, so each item is ruled out for its own reason.
  scene.data->SetInt("Coins", 15999);
  scene.pages->UpdateUpgradePage();
  EXPECT_FALSE(scene.pages->HasAvailableUpgrade);
  EXPECT_EQ(scene.ItemText("Pmul", "btn_UpgradeItem/txt_ItemBuyPrice"), "30000");
  EXPECT_EQ(scene.ItemText("Dura", "btn_UpgradeItem/txt_ItemBuyPrice"), "16000");

  scene.data->SetInt("Coins", 16000);
  scene.pages->UpdateUpgradePage();
  EXPECT_TRUE(scene.pages->HasAvailableUpgrade);  // Dura is affordable now
}

TEST_F(MenusPagesTest, DescriptionsReadTheEffectiveLevel) {
  struct {
    const char* key;
    int level;
    int boost;
    const char* text;
  } cases[] = {
      {"Jump", 0, 0, "+0% force"},       {"Jump", 5, 0, "+25% force"},    {"Jump", 5, 1, "+30% force"},
      {"Move", 1, 0, "+5% velocity"},    {"Move", 3, 0, "+15% velocity"}, {"Dura", 0, 1, "+1 jumps"},
      {"Dura", 5, 0, "+5 jumps"},        {"Cmul", 0, 0, "+0 multiplier"}, {"Cmul", 0, 1, "+0.2 multiplier"},
      {"Cmul", 3, 0, "+0.6 multiplier"}, {"Pmul", 5, 0, "+1 multiplier"}, {"Pmul", 5, 1, "+1.2 multiplier"},
  };
  for (const auto& c : cases) {
    // The boost is not an argument of GetUpgradeDescription; it comes from the saved record and
    // must be written before the call. It counts as one extra level, even past the fifth: Jump at
    // 5 with the boost gives 6 x 5% = 30%, and Pmul gives 6 x 0.2 = 1.2.
    scene.data->SetInt("AdisCharUpg", c.boost);
    const float inc = scene.settings->IncrementFor(c.key);
    EXPECT_EQ(scene.pages->GetUpgradeDescription(c.key, c.level, inc), c.text)
        << c.key << " level " << c.level << " boost " << c.boost;
  }
}

TEST_F(MenusPagesTest, TheBoostRaisesTheDescriptionsUntilItEnds) {
  scene.data->SetInt("AdisCharUpg", 1);
  scene.pages->ShowPage("Upgrades");
  EXPECT_EQ(scene.ItemText("Cmul", "txt_ItemDescLbl"), "+0.2 multiplier");
  EXPECT_FLOAT_EQ(scene.settings->comboMultiplier, 0.2f);
  EXPECT_NE(scene.BarSprite("Cmul", 1), kLitBar);  // the bars show the saved level only

  scene.data->SetInt("AdisCharUpg", 0);
  // The setting follows the record at once, while the label keeps its old text until the page is
  // updated.
  EXPECT_EQ(scene.settings->comboMultiplier, 0.0f);
  scene.pages->UpdateUpgradePage();
  EXPECT_EQ(scene.ItemText("Cmul", "txt_ItemDescLbl"), "+0 multiplier");
}

// --- Buttons --------------------------------------------------------------------------------------

TEST_F(MenusPagesTest, PauseStoresTheRunningSpeedAndResumeRestoresIt) {
  // A speed other than 1 tells restoring the stored value apart from simply resetting to normal
  // speed.
  engine::Time::SetTimeScale(1.3f);
  scene.buttons->PauseGame();
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_EQ(scene.ActivePages(), Pages{"Pause"});
  scene.buttons->ResumeGame();
  EXPECT_EQ(engine::Time::TimeScale(), 1.3f);
  EXPECT_EQ(scene.ActivePages(), Pages{"GamePlay"});
  EXPECT_EQ(scene.Plays("Button", "Click"), 2);
}

TEST_F(MenusPagesTest, ToggleSoundsTwiceReturnsToOnAndSwitchesTheEffectsGroup) {
  game::GameAssets& a = *scene.assets;
  scene.buttons->Navigate("Settings");
  EXPECT_EQ(scene.ActivePages(), Pages{"Settings"});
  scene.buttons->ToggleSounds();
  EXPECT_EQ(Saved("isSoundsOn"), 0);
  EXPECT_NE(scene.StoredRecord().find("\"isSoundsOn\":0,"), std::string::npos);
  // Sounds are silenced by deactivating the parent object of the effects, so this state has to
  // change along with the saved switch.
  EXPECT_FALSE(a.trans_audioFX->gameObject().ActiveSelf());
  EXPECT_EQ(a.lbl_toggleSounds->GetText(), "Sounds: OFF");
  scene.buttons->ToggleSounds();
  EXPECT_EQ(Saved("isSoundsOn"), 1);
  EXPECT_NE(scene.StoredRecord().find("\"isSoundsOn\":1,"), std::string::npos);
  EXPECT_TRUE(a.trans_audioFX->gameObject().ActiveSelf());
  EXPECT_EQ(a.lbl_toggleSounds->GetText(), "Sounds: ON");
  EXPECT_EQ(SpritePath(a.img_toggleSounds), "Images/UI/Button/img_btnSoundsOn");
  EXPECT_EQ(Saved("isMusicOn"), 1);
  // The click sounds before the switch changes, so the one that turns sounds off is heard.
  EXPECT_EQ(scene.Plays("Button", "Click"), 2);
}

TEST_F(MenusPagesTest, ToggleMusicSwitchesTheBackgroundGroupOnly) {
  game::GameAssets& a = *scene.assets;
  // Home is still the page showing here, so the checks below also prove that the settings label
  // and sprite are refreshed while their page is hidden.
  scene.buttons->ToggleMusic();
  EXPECT_EQ(Saved("isMusicOn"), 0);
  EXPECT_FALSE(a.trans_audioBG->gameObject().ActiveSelf());
  EXPECT_TRUE(a.trans_audioFX->gameObject().ActiveSelf());
  EXPECT_EQ(a.lbl_toggleMusic->GetText(), "Music: OFF");
  EXPECT_EQ(SpritePath(a.img_toggleMusic), "Images/UI/Button/img_btnMusicOff");
  scene.buttons->ToggleMusic();
  EXPECT_EQ(Saved("isMusicOn"), 1);
  EXPECT_TRUE(a.trans_audioBG->gameObject().ActiveSelf());
  EXPECT_EQ(a.lbl_toggleMusic->GetText(), "Music: ON");
}

}  // namespace
