#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "MenusScene.h"
#include "engine/ui/Text.h"

namespace {

// One arrival as the gameplay controller reports it: the stage left stands at x = 0.
struct Landing {
  bool perfect = true;
  int jumps = 1;
  std::vector<float> stagesX{-9.0f, 0.0f, 8.7f, 16.0f, 23.0f, 31.0f};
  float landedX = 8.7f;
};

class ScoringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.Start();
    scene.data->SetInt("isTutorOn", 0);
    scene.settings->isEnableInGameTutorial = false;
  }

  void Land(const Landing& landing) {
    scene.play->isPerfectLanding = landing.perfect;
    scene.play->jumpCount = landing.jumps;
    scene.play->slingshotXPositions = landing.stagesX;
    scene.play->currentSlingshotXposition = landing.landedX;
    scene.score->UpdateScore();
  }
  void EndGame() {
    scene.score->ComputeEarned();
    scene.score->ShowPointsEarned();
  }
  std::string Text(engine::Text* label) { return label->GetText(); }
  // The six comment texts: skipped, its description, perfect, description, combo, description.
  std::vector<std::string> Comments() {
    game::GameAssets& a = *scene.assets;
    return {Text(a.lbl_CommSkipped),     Text(a.lbl_CommSkippedDesc), Text(a.lbl_CommPerfect),
            Text(a.lbl_CommPerfectDesc), Text(a.lbl_CommCombo),       Text(a.lbl_CommComboDesc)};
  }
  int Saved(const std::string& field) { return scene.data->GetInt(field); }

  menus_test::MenusScene scene;
};

TEST_F(ScoringTest, PerfectComboThenSkippingLandingEarns270CoinsShownAsX90) {
  Land({});
  EXPECT_EQ(Comments(),
            (std::vector<std::string>{"", "", "Perfect x1!", "+1 multiplier", "Combo x1!", "+1 multiplier"}));
  EXPECT_EQ(scene.score->score, 1);
  EXPECT_EQ(Text(scene.assets->lbl_Score), "1");
  EXPECT_FLOAT_EQ(scene.score->TotalMultiplier, 2.0f);

  // Unsorted, as the stages stand under their parent; one stage (at 7) is passed over.
  Land({true, 1, {15.0f, -9.0f, 22.0f, 0.0f, 7.0f, 30.0f}, 15.0f});
  EXPECT_EQ(Comments(), (std::vector<std::string>{"Skipped x1!", "+3 multiplier", "Perfect x2!", "+2 multiplier",
                                                  "Combo x2!", "+2 multiplier"}));
  EXPECT_EQ(scene.score->score, 3);
  EXPECT_FLOAT_EQ(scene.score->TotalMultiplier, 9.0f);
  // One score sound per landing, one comment sound per landing however many comments it earns.
  EXPECT_EQ(scene.Plays("Score", "Earned"), 2);
  EXPECT_EQ(scene.Plays("Score", "Comment"), 2);

  EndGame();
  game::GameAssets& a = *scene.assets;
  EXPECT_EQ(scene.score->TotalPointsEarned, 270);
  EXPECT_EQ(Text(a.lbl_GameOverTotalMult), "x90");
  EXPECT_EQ(Text(a.lbl_GameOverTotalCoinsLbl), "270");
  EXPECT_EQ(Text(a.lbl_GameOverAllCoins), "270");
  EXPECT_EQ(Text(a.lbl_GameOverScore), "3");
  EXPECT_EQ(Text(a.lbl_GameOverBest), "3");
  EXPECT_EQ(Text(a.lbl_GameOverLeftTxt), "Combo\nPerfect\nSkipped ");
  EXPECT_EQ(Text(a.lbl_GameOverRightTxt), "2\n2\n1");
  EXPECT_EQ(Saved("Coins"), 270);
  EXPECT_EQ(Saved("HighScore"), 3);
  EXPECT_EQ(Saved("BestCombo"), 2);
  EXPECT_EQ(Saved("BestPerfect"), 2);
  EXPECT_EQ(Saved("MostCombo"), 2);
  EXPECT_EQ(Saved("MostPerfect"), 2);
  EXPECT_EQ(Saved("MostSkipped"), 1);
  EXPECT_NE(scene.StoredRecord().find("\"Coins\":270,"), std::string::npos);
}

struct GameCase {
  const char* name;
  int pmulLevel;
  std::vector<Landing> landings;
  int coins;
  const char* multiplierText;
};

class ScoringGameTest : public ScoringTest, public ::testing::WithParamInterface<GameCase> {};

TEST_P(ScoringGameTest, CoinsAndShownMultiplierAtTheEnd) {
  const GameCase& c = GetParam();
  scene.data->SetInt("Level_Pmul", c.pmulLevel);
  scene.data->SetInt("Coins", 100);
  for (const Landing& landing : c.landings) Land(landing);
  EndGame();
  EXPECT_EQ(scene.score->TotalPointsEarned, c.coins);
  EXPECT_EQ(scene.assets->lbl_GameOverTotalMult->GetText(), c.multiplierText);
  EXPECT_EQ(Saved("Coins"), 100 + c.coins);
  EXPECT_EQ(scene.assets->lbl_GameOverAllCoins->GetText(), std::to_string(100 + c.coins));
}

const Landing kPlain{false, 2};
const Landing kPerfectOnly{true, 2};

INSTANTIATE_TEST_SUITE_P(
    Games, ScoringGameTest,
    ::testing::Values(GameCase{"NoPoints", 0, {}, 0, "x0"},
                      // Points without a bonus earn the coin base per point while showing no multiplier.
                      GameCase{"PointsWithoutBonus", 0, {kPlain, kPlain, kPlain}, 30, "x0"},
                      // 1.2 + 2.4 + 3.6 sums to just under 7.2 in single precision: 215.99998 truncates.
                      GameCase{"ThreePerfectsAtPmulLevel1", 1, {kPerfectOnly, kPerfectOnly, kPerfectOnly}, 215, "x72"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoringTest, ThirdPerfectInARowAtPmulLevel1ReadsPlus3Point6) {
  scene.data->SetInt("Level_Pmul", 1);
  for (int i = 0; i < 3; ++i) Land(kPerfectOnly);
  EXPECT_EQ(Comments(), (std::vector<std::string>{"", "", "Perfect x3!", "+3.6 multiplier", "", ""}));
  EXPECT_EQ(scene.score->PerfectLandingCrt, 3);
  EXPECT_EQ(scene.score->comboCounter, 0);
  EXPECT_EQ(scene.score->TotalCombo, 0);
}

TEST_F(ScoringTest, ABrokenChainDropsToZeroAndKeepsTheGameTotals) {
  Land({});
  Land({});
  Land({false, 2});  // frame touched, two jumps: both chains break
  EXPECT_EQ(Comments(), (std::vector<std::string>{"", "", "", "", "", ""}));
  EXPECT_EQ(scene.score->PerfectLandingCrt, 0);
  EXPECT_EQ(scene.score->comboCounter, 0);
  EXPECT_EQ(scene.score->TotalPerfect, 2);
  EXPECT_EQ(scene.score->TotalCombo, 2);
  Land({true, 0});  // no jump at all is no combo either
  EXPECT_EQ(Comments()[2], "Perfect x1!");
  EXPECT_EQ(Comments()[4], "");
  EXPECT_EQ(scene.score->TotalCombo, 2);
  // Best chains stay at their record.
  EXPECT_EQ(Saved("BestPerfect"), 2);
  EXPECT_EQ(Saved("BestCombo"), 2);
  EXPECT_EQ(Saved("MostPerfect"), 3);
}

struct SkipCase {
  const char* name;
  std::vector<float> stagesX;
  float landedX;
  int skipped;
};

class ScoringSkipTest : public ScoringTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(ScoringSkipTest, CountsTheStagesBetweenTheOneLeftAndTheOneLandedIn) {
  const SkipCase& c = GetParam();
  Land({false, 2, c.stagesX, c.landedX});
  EXPECT_EQ(scene.score->TotalSkipped, c.skipped);
  EXPECT_EQ(scene.score->score, 1 + c.skipped);
  EXPECT_FLOAT_EQ(scene.score->TotalMultiplier, 3.0f * static_cast<float>(c.skipped));
  EXPECT_EQ(Comments()[0], c.skipped ? "Skipped x" + std::to_string(c.skipped) + "!" : "");
  EXPECT_EQ(Comments()[1], c.skipped ? "+" + std::to_string(3 * c.skipped) + " multiplier" : "");
  EXPECT_EQ(Saved("MostSkipped"), c.skipped);
}

INSTANTIATE_TEST_SUITE_P(Skips, ScoringSkipTest,
                         ::testing::Values(SkipCase{"NextStage", {-9, 0, 8, 15, 22, 30}, 8, 0},
                                           SkipCase{"OverOne", {-9, 0, 8, 15, 22, 30}, 15, 1},
                                           SkipCase{"OverTwo", {-9, 0, 8, 15, 22, 30}, 22, 2},
                                           SkipCase{"BackwardsOverStages", {-20, -9, 0, 8, 15, 22}, -20, 0},
                                           SkipCase{"BackIntoTheStageLeft", {-9, 0, 8, 15, 22, 30}, 0, 0},
                                           // Equal positions: the last match wins for both ends.
                                           SkipCase{"RepeatedPositions", {0, 0, 8, 15, 15, 30}, 15, 2},
                                           // No stage at 0 counts from index 0.
                                           SkipCase{"NoStageAtZero", {3, 8, 15, 22}, 22, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoringTest, TheFirstLandingAfterAContinueRequestCountsNoSkipEvenAcrossANewGame) {
  const Landing overTwo{false, 2, {-9, 0, 8, 15, 22, 30}, 22};
  scene.score->isGameContinue = true;
  scene.score->Reload();  // the video did not complete and a new game started
  EXPECT_TRUE(scene.score->isGameContinue);
  Land(overTwo);
  EXPECT_EQ(scene.score->TotalSkipped, 0);
  EXPECT_EQ(scene.score->score, 1);
  EXPECT_FALSE(scene.score->isGameContinue);
  Land(overTwo);
  EXPECT_EQ(scene.score->TotalSkipped, 2);
}

TEST_F(ScoringTest, ContinueRequestBreaksTheChainsAndKeepsTheTotals) {
  Land({});
  Land({});
  scene.score->ResetCounters();
  EXPECT_EQ(scene.score->GetMaxChain(), 0);
  Land({});
  EXPECT_EQ(Comments()[2], "Perfect x1!");
  EXPECT_EQ(scene.score->TotalPerfect, 3);
  EXPECT_EQ(scene.score->score, 3);
}

TEST_F(ScoringTest, GetMaxChainIsTheLongerChain) {
  struct {
    int perfect, combo, expected;
  } cases[] = {{0, 0, 0}, {3, 2, 3}, {2, 2, 2}, {1, 4, 4}, {0, 1, 1}, {1, 0, 1}};
  for (const auto& c : cases) {
    scene.score->PerfectLandingCrt = c.perfect;
    scene.score->comboCounter = c.combo;
    EXPECT_EQ(scene.score->GetMaxChain(), c.expected) << c.perfect << " perfect, " << c.combo << " combo";
  }
}

// Each record rises only when passed: a saved record above the game's, or equal to it, stays as it is and
// no new best shows; one passed is raised to the game's.
TEST_F(ScoringTest, RecordsAboveOrEqualToTheGamesStayAndOnlyAPassedOneRises) {
  // What two perfect combo landings, the second over a stage, make of each record.
  const std::pair<const char*, int> game[] = {{"HighScore", 3}, {"BestCombo", 2},   {"BestPerfect", 2},
                                              {"MostCombo", 2}, {"MostPerfect", 2}, {"MostSkipped", 1}};
  for (const int offset : {1, 0, -1}) {
    SCOPED_TRACE("saved records the game's " + std::to_string(offset));
    scene.score->Reload();
    for (const auto& [field, value] : game) scene.data->SetInt(field, value + offset);
    Land({});
    Land({true, 1, {15.0f, -9.0f, 22.0f, 0.0f, 7.0f, 30.0f}, 15.0f});
    for (const auto& [field, value] : game) EXPECT_EQ(Saved(field), std::max(value, value + offset)) << field;
    EXPECT_EQ(scene.assets->go_GameOverNewBest->ActiveSelf(), offset < 0);
  }
}

TEST_F(ScoringTest, NewBestShowsWhenPassedAndReloadStartsAFreshGame) {
  EXPECT_FALSE(scene.assets->go_GameOverNewBest->ActiveSelf());
  scene.data->SetInt("HighScore", 2);
  Land({});
  Land({});
  EXPECT_FALSE(scene.assets->go_GameOverNewBest->ActiveSelf());  // 2 equals the best: not passed
  EXPECT_EQ(Saved("HighScore"), 2);
  Land({});
  EXPECT_TRUE(scene.assets->go_GameOverNewBest->ActiveSelf());
  EXPECT_EQ(Saved("HighScore"), 3);

  scene.score->Reload();
  game::ScoreManager& s = *scene.score;
  EXPECT_EQ(s.score, 0);
  EXPECT_EQ(Text(scene.assets->lbl_Score), "0");
  EXPECT_FALSE(scene.assets->go_GameOverNewBest->ActiveSelf());
  EXPECT_EQ(s.GetMaxChain(), 0);
  EXPECT_EQ(s.TotalCombo + s.TotalPerfect + s.TotalSkipped + s.TotalPointsEarned, 0);
  EXPECT_EQ(s.TotalMultiplier, 0.0f);
  EXPECT_EQ(s.TotalComboMult + s.TotalPerfectMult + s.TotalSkippedMult, 0.0f);
  // Records are kept.
  EXPECT_EQ(Saved("HighScore"), 3);
  EXPECT_EQ(Saved("BestPerfect"), 3);
}

TEST_F(ScoringTest, TheTutorialEndsAtTheFirstPointOfATutorialGame) {
  scene.data->SetInt("isTutorOn", 1);  // as a first launch leaves it
  ASSERT_TRUE(scene.settings->isEnableInGameTutorial);
  Land({});
  EXPECT_FALSE(scene.settings->isEnableInGameTutorial);
  EXPECT_EQ(Saved("isTutorOn"), 0);
}

}  // namespace

namespace {

// The coins of a game are single precision, in the order of the rules: seven 0.2 steps sum to just over
// 1.4 in single precision (just under in double), so one point at a base of 10 earns 14 coins, not 13.
// And a balance near the top of the 32-bit range stops there instead of wrapping to a debt.
TEST_F(ScoringTest, CoinsKeepSinglePrecisionAndSaturateAtTheTop) {
  struct Case {
    const char* name;
    int steps;  // of 0.2
    int score;
    int coinsBefore;
    int earned;
    int coinsAfter;
  };
  const Case cases[] = {
      {"seven 0.2 steps", 7, 1, 0, 14, 14},
      {"near the top", 0, 100, 2147483000, 1000, 2147483647},
      {"at the top", 5, 3, 2147483647, 30, 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene.score->Reload();
    scene.data->SetInt("Coins", c.coinsBefore);
    float multiplier = 0.0f;
    for (int i = 0; i < c.steps; ++i) multiplier += 0.2f;
    scene.score->TotalMultiplier = multiplier;
    scene.score->score = c.score;
    EndGame();
    EXPECT_EQ(scene.score->TotalPointsEarned, c.earned);
    EXPECT_EQ(Saved("Coins"), c.coinsAfter);
    EXPECT_EQ(Text(scene.assets->lbl_GameOverAllCoins), std::to_string(c.coinsAfter));
  }
}

// Coins past what 32 bits hold (a game no one plays, or a damaged multiplier) stop at the top.
TEST_F(ScoringTest, EarningsBeyondTheRangeStopAtTheTop) {
  scene.score->TotalMultiplier = 3.0e9f;
  scene.score->score = 10;
  EndGame();
  EXPECT_EQ(scene.score->TotalPointsEarned, 2147483647);
  EXPECT_EQ(Saved("Coins"), 2147483647);
}

}  // namespace
