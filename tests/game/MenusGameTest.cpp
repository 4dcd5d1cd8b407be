/*
 * Drives the menus of the booted game by clicking buttons, then reads back the visible page, label
 * texts, saved fields and the time scale. A test boots the scene through the fixture, puts coins
 * or a record in place with SetInt where it needs them, and then walks from Home to the page it is
 * about. The saved fields carry state between pages, so they must be written after booting and
 * before the click that depends on them. The parameterised suites run one script over a table of
 * cases. Pages, objects and saved fields are named by plain strings, which have to match the names
 * in the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/loop/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameSettings.h"
#include "game/menus/ConsolePages.h"
#include "game/persistence/GameData.h"
#include "game/play/Gameplay.h"
#include "game/presentation/Anim_Refusal.h"
#include "game/scoring/ScoreManager.h"

namespace {

// The menus on the real scene, played through clicks on the buttons.
class MenusGameTest : public testing_support::GameFixture {
 protected:
  // Ends in a slash so that an item's name and a child path can follow directly, as in
  // "Jump/btn_UpgradeItem". Wrap it in std::string before adding a literal, since two C strings
  // cannot be joined with +.
  static constexpr const char* kItems = "Canvas/Pages/Page_Upgrades/Upgrade Items/";

  // A missed click is recorded without stopping the test, so the checks after it may fail merely
  // as a consequence. Look at the first failure.
  void ClickOrFail(const std::string& name) { EXPECT_TRUE(Click(name)) << "no visible button " << name; }
  // Reads the active flag of each tagged object instead of asking whether it is visible, so it can
  // also be called while another page shows. A scene with no badges fails the check and returns
  // false; a mix of shown and hidden badges fails it too and returns true.
  bool BadgesShown() {
    int shown = 0, all = 0;
    for (const auto& go : Scene().Objects())
      if (go->Tag() == "UpgradeNotification") {
        ++all;
        shown += go->ActiveSelf() ? 1 : 0;
      }
    EXPECT_GT(all, 0);
    EXPECT_TRUE(shown == 0 || shown == all) << shown << " of " << all << " badges shown";
    return shown > 0;
  }
  float TimeScale() { return Engine().time().timeScale; }
};

TEST_F(MenusGameTest, APerfectSlideScoresAndTheGameEndsWithItsCoins) {
  BootPlayed(kSlideFromRestDx);
  ClickOrFail("btn_HomePlay");
  Step(60);
  // A full slide from rest into the next stage, touching no frame.
  Press(270, 480);
  // The finger travels 150 to the left and 80 in y, holds for five frames and lets go at the same
  // point, so the release itself adds no movement.
  Move(120, 400);
  Step(5);
  Release(120, 400);
  // Fatal on purpose: every check below reads what the landing produced, and without a point the
  // game would end on another path.
  ASSERT_TRUE(StepUntil([&] { return Game().score->score > 0; }, 400));
  EXPECT_EQ(Text(Game().nme_Score), "1");
  EXPECT_EQ(Text(Game().nme_CommPerfect), "Perfect x1!");
  EXPECT_EQ(Text(Game().nme_CommPerfectDesc), "+1 multiplier");
  EXPECT_EQ(Text(Game().nme_CommCombo), "Combo x1!");
  EXPECT_EQ(Text(Game().nme_CommComboDesc), "+1 multiplier");
  EXPECT_EQ(Text(Game().nme_CommSkipped), "");
  EXPECT_EQ(Saved("HighScore"), 1);
  EXPECT_TRUE(Object(Game().nme_GameOVerNewBest)->ActiveSelf());  // shows with the game-over page

  // Ends the game by a direct call, so the test does not depend on steering the character into a
  // fall.
  Game().play->GameOver();  // the character reached the sea
  StepScaled(1.6);
  EXPECT_EQ(VisiblePage(), "Continue");  // a point scored: a continue is offered for three seconds
  // Just outlasts the three-second offer. Nothing is clicked, so the game-over page has to come up
  // by itself.
  StepScaled(3.1);
  ASSERT_EQ(VisiblePage(), "GameOver");
  // One point at x20 earns 20 coins, and the balance and the saved field below agree on that same
  // 20.
  EXPECT_EQ(Text(Game().nme_GameOverTotalMult), "x20");
  EXPECT_EQ(Text(Game().nme_GameOverEarnedlbl), "20");
  EXPECT_EQ(Text(Game().nme_GameOverAllCoins), "20");
  EXPECT_EQ(Text(Game().nme_GameOverScore), "1");
  EXPECT_EQ(Text(Game().nme_GameOverBest), "1");
  EXPECT_EQ(Text(Game().nme_GameOverRightTxt), "1\n1\n0");
  EXPECT_EQ(Saved("Coins"), 20);
}

TEST_F(MenusGameTest, FirstLaunchShowsHomeWithBestScoreZeroAndNoBadges) {
  Boot();
  Step();
  EXPECT_EQ(VisiblePage(), "Home");
  EXPECT_EQ(Text(Game().nme_BestScore), "0");
  EXPECT_FALSE(BadgesShown());
}

struct NavigationCase {
  const char* from;  // a button on Home that opens the page
  const char* page;
  const char* back;
};

class MenusNavigationTest : public MenusGameTest, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(MenusNavigationTest, EachHomeButtonOpensItsPageAndBackReturnsHome) {
  const NavigationCase& c = GetParam();
  BootPlayed();
  ClickOrFail(c.from);
  EXPECT_EQ(VisiblePage(), c.page);
  ClickOrFail(c.back);
  EXPECT_EQ(VisiblePage(), "Home");
}

// The page name becomes the suffix of the test's name, so it must be unique in this table and hold
// only characters that GoogleTest accepts in a name.
INSTANTIATE_TEST_SUITE_P(Pages, MenusNavigationTest,
                         ::testing::Values(NavigationCase{"btn_HomeUpgrades", "Upgrades", "btn_UpgradesBack"},
                                           NavigationCase{"btn_HomeStatistics", "Statistics", "btn_StatisticsBack"},
                                           NavigationCase{"btn_HomeSettings", "Settings", "btn_SettingsBack"}),
                         [](const auto& info) { return std::string(info.param.page); });

TEST_F(MenusGameTest, BuyingJumpOnTheUpgradePageFrom2500Coins) {
  BootPlayed();
  // The first level of Jump costs 2000, which leaves 500. The next one costs 4000, so the button
  // must then stop being interactable.
  Game().data->SetInt("Coins", 2500);
  ClickOrFail("btn_HomeUpgrades");  // home re-evaluates nothing on the way out; the page refreshes
  EXPECT_EQ(Text(Game().nme_UpgradeAllCoins), "2500");
  ClickOrFail(std::string(kItems) + "Jump/btn_UpgradeItem");
  EXPECT_EQ(Saved("Coins"), 500);
  EXPECT_EQ(Saved("Level_Jump"), 1);
  EXPECT_FLOAT_EQ(Game().settings->jumpForce, 2100.0f);
  EXPECT_EQ(Text(Game().nme_UpgradeAllCoins), "500");
  engine::GameObject* item = Scene().FindPath(std::string(kItems) + "Jump");
  ASSERT_NE(item, nullptr);
  // Paths are relative to the Jump item. The child and its Text must both exist, as the lambda
  // checks neither.
  auto text = [&](const char* path) {
    return item->transform().FindPath(path)->gameObject().GetComponent<engine::Text>()->GetText();
  };
  EXPECT_EQ(text("txt_ItemDescLbl"), "+5% force");
  EXPECT_EQ(text("btn_UpgradeItem/txt_ItemBuyPrice"), "4000");
  EXPECT_FALSE(item->transform().Find("btn_UpgradeItem")->gameObject().GetComponent<engine::Button>()->interactable);
  // A button that is not interactable does not click: a second purchase needs more coins.
  Click(std::string(kItems) + "Jump/btn_UpgradeItem");
  EXPECT_EQ(Saved("Level_Jump"), 1);
  EXPECT_EQ(Saved("Coins"), 500);
}

// Whatever changes the saved coins, every balance shows them: the visible one at once, with a sign when
// they rise, and the hidden ones too.
TEST_F(MenusGameTest, EveryBalanceFollowsTheSavedCoins) {
  BootPlayed();
  const std::string homeSign = "Canvas/Pages/Page_Home/Balance/txt_CoinGain";
  Game().data->SetInt("Coins", 4500);
  Step();
  EXPECT_EQ(Text("txt_HomeCoins"), "4500");
  EXPECT_TRUE(Visible(homeSign));
  EXPECT_EQ(Text(homeSign), "+4500");
  ClickOrFail("btn_HomeUpgrades");
  Step();
  // Move costs 2000, so 4500 falls to 2500.
  ClickOrFail(std::string(kItems) + "Move/btn_UpgradeItem");
  EXPECT_EQ(Text(Game().nme_UpgradeAllCoins), "2500");
  EXPECT_FALSE(Visible("Canvas/Pages/Page_Upgrades/Balance/txt_CoinGain"));  // spent, not earned
  ClickOrFail("btn_UpgradesBack");
  EXPECT_EQ(Text("txt_HomeCoins"), "2500");
  EXPECT_FALSE(Visible(homeSign));  // gone with its page
  Game().data->SetInt("Coins", 2400);
  Step();
  EXPECT_EQ(Text("txt_HomeCoins"), "2400");
  EXPECT_EQ(Text(Game().nme_UpgradeAllCoins), "2400");
}

// The sign says what this change brought: a second gain while the first still rises shows its own amount,
// and so does a gain after a purchase on the same page.
TEST_F(MenusGameTest, TheGainSignShowsEachGainsOwnAmount) {
  BootPlayed();
  Game().data->SetInt("Coins", 4500);  // enough for a purchase once the page opens
  ClickOrFail("btn_HomeUpgrades");
  Step();
  const std::string sign = "Canvas/Pages/Page_Upgrades/Balance/txt_CoinGain";
  Game().data->SetInt("Coins", 4600);
  Step();
  EXPECT_EQ(Text(sign), "+100");
  // 30 is the step up from 4600. A sign that added up the gains still on show would read +130
  // here.
  Game().data->SetInt("Coins", 4630);
  Step();
  EXPECT_TRUE(Visible(sign));
  EXPECT_EQ(Text(sign), "+30");
  ClickOrFail(std::string(kItems) + "Move/btn_UpgradeItem");
  EXPECT_EQ(Text(Game().nme_UpgradeAllCoins), "2630");
  // 50 above the 2630 left by the purchase. The sign has to measure from the balance after
  // spending, not from the 4630 before it.
  Game().data->SetInt("Coins", 2680);
  Step();
  EXPECT_TRUE(Visible(sign));
  EXPECT_EQ(Text(sign), "+50");
}

TEST_F(MenusGameTest, AFinishedUpgradeShowsMaxWhereItsButtonWas) {
  BootPlayed();
  // Has to cover all five Jump levels together, because the loop below buys them without topping
  // up.
  Game().data->SetInt("Coins", 60000);
  ClickOrFail("btn_HomeUpgrades");
  const std::string jump = std::string(kItems) + "Jump/";
  for (int level = 1; level <= 5; ++level) {
    // Checked before the purchase, so the MAX image must be hidden while the saved level is still
    // 0 to 4.
    EXPECT_FALSE(Visible(jump + "img_ItemMax")) << level;
    ClickOrFail(jump + "btn_UpgradeItem");
  }
  EXPECT_EQ(Saved("Level_Jump"), 5);
  EXPECT_FALSE(Visible(jump + "btn_UpgradeItem"));
  EXPECT_TRUE(Visible(jump + "img_ItemMax"));
  EXPECT_EQ(Text(jump + "img_ItemMax/txt_ItemMax"), "MAX");
  // Move was not bought, which shows that the MAX image belongs to one item and not to the whole
  // page.
  EXPECT_FALSE(Visible(std::string(kItems) + "Move/img_ItemMax"));
}

// A press on an upgrade the coins do not reach buys nothing; the button shakes and its price shows in
// red for a moment, then both are as before.
TEST_F(MenusGameTest, AnUpgradeTheCoinsDoNotReachShakesWithItsPriceInRed) {
  BootPlayed();
  Game().data->SetInt("Coins", 500);
  ClickOrFail("btn_HomeUpgrades");
  Step();
  const std::string button = std::string(kItems) + "Jump/btn_UpgradeItem";
  auto* rect = Object(button)->GetComponent<engine::RectTransform>();
  auto* price = Object(button + "/txt_ItemBuyPrice")->GetComponent<engine::Text>();
  // Colour and position are taken at rest, before the click, because the end of the test compares
  // against them.
  const engine::Color priceColor = price->color;
  const float restX = rect->CanvasRect().x;

  // The button still has to be found and pressed although 500 coins fall short of the price; the
  // refusal shows in the unchanged coins and level.
  ClickOrFail(button);
  EXPECT_EQ(Saved("Coins"), 500);
  EXPECT_EQ(Saved("Level_Jump"), 0);
  float farthest = 0.0f;
  // Each pass looks before it steps, so the first one sees the state right after the click. The
  // largest distance over 20 frames is kept because a single frame may catch the button passing
  // through its resting place.
  for (int frame = 0; frame < 20; ++frame) {
    EXPECT_EQ(price->color, game::Anim_Refusal::kRefused);
    farthest = std::max(farthest, std::abs(rect->CanvasRect().x - restX));
    Step();
  }
  EXPECT_GT(farthest, 5.0f);
  // The full length is waited on top of the 20 frames above, so the shake is certainly over.
  StepSeconds(game::Anim_Refusal::kSeconds);
  EXPECT_EQ(price->color, priceColor);
  EXPECT_FLOAT_EQ(rect->CanvasRect().x, restX);
}

TEST_F(MenusGameTest, BadgesShowOnHomeWhenAnUpgradeIsAffordable) {
  BootPlayed();
  // Exactly the price of Move, so this also covers the edge where the coins just suffice. Buying
  // it leaves 0 and nothing affordable.
  Game().data->SetInt("Coins", 2000);
  // Leaving Home and coming back makes the page judge the badges again with the new coins.
  ClickOrFail("btn_HomeSettings");
  ClickOrFail("btn_SettingsBack");
  EXPECT_TRUE(BadgesShown());
  ClickOrFail("btn_HomeUpgrades");
  ClickOrFail(std::string(kItems) + "Move/btn_UpgradeItem");
  EXPECT_TRUE(BadgesShown());  // the upgrade page leaves them alone
  ClickOrFail("btn_UpgradesBack");
  EXPECT_FALSE(BadgesShown());
}

TEST_F(MenusGameTest, PauseAt1Point3AndResumeRestoresTheSpeed) {
  BootPlayed();
  ClickOrFail("btn_HomePlay");
  EXPECT_EQ(VisiblePage(), "GamePlay");
  // A speed set by hand, so that resuming must bring back the value from before the pause. The
  // pause itself overwrites the scale with 0.
  engine::Time::SetTimeScale(1.3f);
  ClickOrFail("btn_Pause");
  EXPECT_EQ(VisiblePage(), "Pause");
  EXPECT_EQ(TimeScale(), 0.0f);
  // Frames go on while the game is paused, and none of them may set the scale moving again.
  Step(30);
  EXPECT_EQ(TimeScale(), 0.0f);
  ClickOrFail("btn_PauseResume");
  EXPECT_EQ(VisiblePage(), "GamePlay");
  EXPECT_EQ(TimeScale(), 1.3f);
}

class MenusRestartTest : public MenusGameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MenusRestartTest, RestartEndsAtTheStartingSpeedWithTheTutorialOnOrOff) {
  const bool tutorial = GetParam();
  BootPlayed();
  ClickOrFail("btn_HomePlay");
  ClickOrFail("btn_Pause");
  // Changed while the game is already paused, so it is the restart that has to cope with either
  // value.
  Game().settings->isEnableInGameTutorial = tutorial;
  ClickOrFail("btn_PauseRestart");
  // The pause left the scale at 0; a restart that forgot to set it would leave the game frozen.
  EXPECT_EQ(TimeScale(), Game().settings->gameSpeedStart);
  EXPECT_EQ(VisiblePage(), "GamePlay");
  EXPECT_EQ(Game().score->score, 0);
  EXPECT_EQ(Text(Game().nme_CountDown), "3");
}

INSTANTIATE_TEST_SUITE_P(Tutorial, MenusRestartTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "TutorialOn" : "TutorialOff"; });

TEST_F(MenusGameTest, ToggleSoundsTwiceThroughTheSettingsPage) {
  BootPlayed();
  ClickOrFail("btn_HomeSettings");
  EXPECT_EQ(Text(Game().nme_ButtonSoundsLbl), "Sounds: ON");
  ClickOrFail(Game().nme_ButtonSounds);
  EXPECT_EQ(Saved("isSoundsOn"), 0);
  EXPECT_EQ(Text(Game().nme_ButtonSoundsLbl), "Sounds: OFF");
  EXPECT_FALSE(Game().trans_audioFX->gameObject().ActiveSelf());
  ClickOrFail(Game().nme_ButtonSounds);
  EXPECT_EQ(Saved("isSoundsOn"), 1);
  EXPECT_EQ(Text(Game().nme_ButtonSoundsLbl), "Sounds: ON");
  EXPECT_TRUE(Game().trans_audioFX->gameObject().ActiveSelf());
  // The sounds switch must leave the music switch alone.
  EXPECT_EQ(Text(Game().nme_ButtonMusicLbl), "Music: ON");
}

TEST_F(MenusGameTest, InstructionsRunTheTutorialWithoutChangingTheSavedSwitch) {
  BootPlayed();
  // The test needs a player whose tutorial is switched off; otherwise the tutorial running below
  // would say nothing about the Instructions button.
  ASSERT_EQ(Saved("isTutorOn"), 0);
  ClickOrFail("btn_HomeInstructions");
  EXPECT_EQ(VisiblePage(), "GamePlay");
  EXPECT_TRUE(Game().settings->isEnableInGameTutorial);
  EXPECT_TRUE(Game().settings->isGameTutorialStarted);
  EXPECT_TRUE(Visible(Game().nme_InstStep1));
  EXPECT_EQ(TimeScale(), 0.0f);  // the first step waits for the player
  EXPECT_EQ(Saved("isTutorOn"), 0);
}

TEST_F(MenusGameTest, HomeDuringAGameOverLeadsBackToTheResult) {
  BootPlayed();
  ClickOrFail("btn_HomePlay");
  Game().play->GameOver();  // the character fell into the sea without a point
  StepScaled(1.6);
  // Without a point no continue is offered, so the same 1.6 seconds that led to the Continue page
  // after a score lead straight here.
  ASSERT_EQ(VisiblePage(), "GameOver");
  EXPECT_EQ(Text(Game().nme_GameOverEarnedlbl), "0");
  EXPECT_EQ(Text(Game().nme_GameOverTotalMult), "x0");
  ClickOrFail("btn_GameOverUpgrades");
  EXPECT_EQ(VisiblePage(), "Upgrades");
  // The same button returns to Home when the page was opened from there; here it must find its way
  // back to the result.
  ClickOrFail("btn_UpgradesBack");
  EXPECT_EQ(VisiblePage(), "GameOver");
}

TEST_F(MenusGameTest, HomeFromTheGameOverRebuildsTheSceneAndKeepsTheRecord) {
  BootPlayed();
  Game().data->SetInt("HighScore", 4);
  ClickOrFail("btn_HomePlay");
  Game().play->GameOver();
  StepScaled(1.6);
  ASSERT_EQ(VisiblePage(), "GameOver");
  // Taken just before the click, so the comparison counts only the load that the button causes.
  const int loads = Engine().SceneLoadCount();
  ClickOrFail("btn_GameOverHome");
  Step();
  EXPECT_EQ(Engine().SceneLoadCount(), loads + 1);
  EXPECT_EQ(VisiblePage(), "Home");
  EXPECT_FALSE(Game().play->isGameOver);
  // The 4 was saved before the reload, so reading it on the new Home page shows that the record
  // outlives the scene.
  EXPECT_EQ(Text(Game().nme_BestScore), "4");
  // The rebuilt scene's buttons work.
  ClickOrFail("btn_HomeStatistics");
  EXPECT_EQ(VisiblePage(), "Statistics");
}

}  // namespace

namespace {

// The buttons not met on the paths above, each clicked on the page that carries it.
struct MuteCase {
  const char* name;
  bool mKey;
  std::vector<std::string> switchedOff;  // buttons pressed on the settings page
  // Whether the sign is expected once the key and the switches have both been applied.
  bool shown;
};

class MenusMuteSignTest : public MenusGameTest, public ::testing::WithParamInterface<MuteCase> {};

// The sign shows on every page while the game makes no sound, and goes when the sound is back.
TEST_P(MenusMuteSignTest, TheSignShowsWhileNoSoundIsMade) {
  const MuteCase c = GetParam();
  BootPlayed();
  auto* sign = Object("img_MuteSign")->GetComponent<engine::Image>();
  EXPECT_FALSE(sign->Enabled());
  auto* audio = Engine().GetSubsystem<engine::AudioSystem>();
  ASSERT_NE(audio, nullptr);
  if (c.mKey) audio->ToggleMute();
  ClickOrFail("btn_HomeSettings");
  for (const std::string& button : c.switchedOff) ClickOrFail(button);
  ClickOrFail("btn_SettingsBack");
  ClickOrFail("btn_HomePlay");
  EXPECT_EQ(sign->Enabled(), c.shown);
  if (c.mKey) audio->ToggleMute();
  Step();
  // Unmuting clears the sign where the key was the cause: MutedWithM goes from true to false,
  // while SoundsAndMusicOff stays true. This formula relies on no case combining the key with both
  // switches off, since the sign's cause would then remain.
  EXPECT_EQ(sign->Enabled(), c.shown && !c.mKey);
}

// OnlySoundsOff expects no sign because the music can still be heard; it takes both switches to
// silence the game.
INSTANTIATE_TEST_SUITE_P(Sound, MenusMuteSignTest,
                         ::testing::Values(MuteCase{"SoundOn", false, {}, false},
                                           MuteCase{"MutedWithM", true, {}, true},
                                           MuteCase{"SoundsAndMusicOff", false, {"btn_Sounds", "btn_Music"}, true},
                                           MuteCase{"OnlySoundsOff", false, {"btn_Sounds"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BindingCase {
  const char* button;
  const char* from;  // "GameOver" is reached by losing a game without a point
  const char* pageAfter;
  bool reloads;
  const char* bonus;          // the reward the ad manager is asked for, or nullptr
  const char* field;          // a saved field the click sets to 0, or nullptr
  bool asksContinue = false;  // the score manager counts no skip at the next landing
};

class MenusBindingTest : public MenusGameTest, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(MenusBindingTest, TheButtonReachesItsHandler) {
  const BindingCase& c = GetParam();
  BootPlayed();
  ClickOrFail("btn_HomePlay");
  if (std::string(c.from) == "GameOver") {
    Game().play->GameOver();
    StepScaled(1.6);
  } else {
    // Opens the page directly, skipping the clicks that normally lead there, since only the button
    // on it is under test.
    Game().page->ShowPage(c.from);
  }
  ASSERT_EQ(VisiblePage(), c.from);
  const int loads = Engine().SceneLoadCount();
  ClickOrFail(c.button);
  Step();
  // Cases that do not reload are checked as well: their count must stay the same.
  EXPECT_EQ(Engine().SceneLoadCount(), loads + (c.reloads ? 1 : 0));
  EXPECT_EQ(VisiblePage(), c.pageAfter);
  if (c.bonus) {
    EXPECT_EQ(Game().ads->bonusType, c.bonus);
  }
  if (c.field) {
    EXPECT_EQ(Saved(c.field), 0);
  }
  // Checked for every case, so a button other than btn_ContinueVideo fails here if it sets the
  // flag.
  EXPECT_EQ(Game().score->isGameContinue, c.asksContinue);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, MenusBindingTest,
    ::testing::Values(BindingCase{"btn_Music", "Settings", "Settings", false, nullptr, "isMusicOn"},
                      BindingCase{"btn_PauseHome", "Pause", "Home", true, nullptr, nullptr},
                      BindingCase{"btn_ContinueHome", "Continue", "Home", true, nullptr, nullptr},
                      BindingCase{"btn_GameOverRestart", "GameOver", "GamePlay", false, nullptr, nullptr},
                      BindingCase{"btn_ContinueVideo", "Continue", "Continue", false, nullptr, nullptr, true},
                      BindingCase{"btn_HomeAddCoins", "Home", "Home", false, "AddCoins", nullptr},
                      BindingCase{"btn_GameOverAddCoins", "GameOver", "GameOver", false, "AddCoins", nullptr},
                      BindingCase{"btn_AdsLvlUp", "GameOver", "GameOver", false, "Upgrade", nullptr}),
    [](const auto& info) { return std::string(info.param.button); });

}  // namespace
