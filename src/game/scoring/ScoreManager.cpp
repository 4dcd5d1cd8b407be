/*
 * Turns each landing into points, multipliers and records, and a finished game into coins.
 * UpdateScore reads the landing's state from the play component, lets the skipped, perfect and
 * combo assessments add their shares, then counts the landing's own point and refreshes the total
 * multiplier. ComputeEarned uses that total to pay out, and ShowPointsEarned displays the result,
 * so they belong in that order. StartScript has to come first because it finds the shared assets
 * the other steps go through.
 */
#include "game/scoring/ScoreManager.h"

#include <algorithm>
#include <string>

#include "engine/device/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/core/Format.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/core/Saturating.h"
#include "game/menus/ConsolePages.h"
#include "game/persistence/GameData.h"
#include "game/play/Gameplay.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/GameAnimation.h"

namespace game {

namespace {

std::string MultiplierText(float multiplier) { return "+" + FormatFloat(multiplier) + " multiplier"; }

void Clear(engine::Text* comment, engine::Text* description) {
  comment->SetText("");
  description->SetText("");
}

// Shows a landing's comment and its multiplier line; the first of a landing also plays the comment sound.
void ShowComment(GameAssets& game, engine::Text* comment, engine::Text* description, const std::string& text,
                 float multiplier) {
  comment->SetText(text);
  description->SetText(MultiplierText(multiplier));
  game.anime->TextAppear(comment, description);
}

// Saves `value` as the record `field` when it passes the saved one.
void RaiseRecord(GameData& data, const SavedField& field, int value) {
  // The strict comparison means that equalling a record writes nothing.
  if (data.GetInt(field) < value) data.SetInt(field, value);
}

// A kind of landing that builds a chain (perfect, combo): its counters, rate, texts and records.
struct Chain {
  // The references point at the ScoreManager's own counters, so Assess changes the component
  // directly. A Chain is built for a single call and must not outlive the component.
  int& length;
  int& total;
  float& multiplier;
  float& totalMultiplier;
  float rate;
  const char* word;
  engine::Text* comment;
  engine::Text* description;
  // The best record is compared with the longest unbroken chain, the most record with the game's
  // total count of such landings.
  const SavedField& bestRecord;
  const SavedField& mostRecord;
};

// A landing of the kind grows the chain and earns rate x n + n for a chain of n; any other breaks it.
void Assess(GameAssets& game, const Chain& c, bool earned) {
  if (!earned) {
    // Only the chain's length is lost; the total count and the summed multiplier keep what earlier
    // landings earned.
    c.length = 0;
    Clear(c.comment, c.description);
    return;
  }
  const int chain = ++c.length;
  c.total += 1;
  const float n = static_cast<float>(chain);
  // The reward grows with each link: at a rate of 0.5, three landings in a row earn 1.5, 3 and
  // 4.5, which adds 9 to the total multiplier.
  c.multiplier = c.rate * n + n;
  c.totalMultiplier += c.multiplier;
  ShowComment(game, c.comment, c.description, std::string(c.word) + " x" + std::to_string(chain) + "!", c.multiplier);
  RaiseRecord(*game.data, c.bestRecord, c.length);
  RaiseRecord(*game.data, c.mostRecord, c.total);
}

}  // namespace

void ScoreManager::StartScript() {
  engine::Log::Info("Script: ScoreManager loaded.");
  Game = gameObject().scene().FindObjectOfType<GameAssets>();
  Game->go_GameOverNewBest->SetActive(false);
}

void ScoreManager::Reload() {
  score = 0;
  PerfectLandingCrt = 0;
  comboCounter = 0;
  PerfectMultiplier = 0.0f;
  ComboMultiplier = 0.0f;
  SkippedMultiplier = 0.0f;
  TotalCombo = 0;
  TotalPerfect = 0;
  TotalSkipped = 0;
  TotalComboMult = 0.0f;
  TotalPerfectMult = 0.0f;
  TotalSkippedMult = 0.0f;
  TotalMultiplier = 0.0f;
  TotalPointsEarned = 0;
  Game->lbl_Score->SetText(std::to_string(score));
  Game->go_GameOverNewBest->SetActive(false);
}

void ScoreManager::ResetCounters() {
  // Breaks both chains while keeping the totals and multipliers already earned, unlike Reload,
  // which clears those too.
  PerfectLandingCrt = 0;
  comboCounter = 0;
}

void ScoreManager::UpdateScore() {
  // Has to be cleared before the assessments, since their comments share this one flag for the
  // landing.
  Game->anime->CommentSoundPlayed = false;
  AssessSkipped();
  AssessPerfect();
  AssessCombo();

  // Comes on top of the points AssessSkipped may have added, so passing over two stages scores
  // three. The high score is compared only after both additions.
  score += 1;
  Game->lbl_Score->SetText(std::to_string(score));
  Game->audio->EarnedScore();

  if (Game->data->GetInt(SavedFields::HighScore) < score) {
    Game->data->SetInt(SavedFields::HighScore, score);
    Game->go_GameOverNewBest->SetActive(true);
  }

  // Rebuilt from the three running sums, so it has to follow the assessments that raise them.
  TotalMultiplier = TotalComboMult + TotalPerfectMult + TotalSkippedMult;

  // The tutorial ends with the first point of a tutorial game.
  if (score > 0 && Game->settings->isEnableInGameTutorial) {
    Game->settings->isEnableInGameTutorial = false;
    Game->data->SetInt(SavedFields::isTutorOn, 0);
  }
}

int ScoreManager::GetMaxChain() {
  if (PerfectLandingCrt + comboCounter < 1) return 0;
  // Gives the longer of the two current chains: two perfects and three combos yield 3.
  return PerfectLandingCrt > comboCounter ? PerfectLandingCrt : comboCounter;
}

void ScoreManager::AssessSkipped() {
  auto& positions = Game->play->slingshotXPositions;
  // Sorts the play component's own list in place, so that an index tells a stage's place from left
  // to right.
  std::sort(positions.begin(), positions.end());

  // The stage left stands at 0 (the world was shifted to it); stages between it and the one landed in
  // were passed over.
  const float landed = Game->play->currentSlingshotXposition;
  int a = 0;
  int b = 0;
  // Finds both stages by exact equality; a position that isn't in the list leaves its index at 0.
  // With -8, 0, 5, 11, 16 and a landing at 16, a is 1 and b is 4, so two stages were skipped.
  for (int i = 0; i < static_cast<int>(positions.size()); ++i) {
    if (positions[i] == 0.0f) a = i;
    if (positions[i] == landed) b = i;
  }

  // A difference below 2 covers the next stage, the same stage and any stage to the left. The
  // continue flag cancels the skip reward for one landing and is then spent.
  if (b - a < 2 || isGameContinue) {
    isGameContinue = false;
    Clear(Game->lbl_CommSkipped, Game->lbl_CommSkippedDesc);
    return;
  }

  const int skipped = b - a - 1;
  TotalSkipped += skipped;
  // A flat rate for each stage passed over; unlike the chains, it doesn't grow from one landing to
  // the next.
  SkippedMultiplier = Game->settings->skippedMultiplier * static_cast<float>(skipped);
  TotalSkippedMult += SkippedMultiplier;

  ShowComment(*Game, Game->lbl_CommSkipped, Game->lbl_CommSkippedDesc, "Skipped x" + std::to_string(skipped) + "!",
              SkippedMultiplier);

  score += skipped;
  RaiseRecord(*Game->data, SavedFields::MostSkipped, TotalSkipped);
}

void ScoreManager::AssessPerfect() {
  // The values are matched to Chain's members by position, so their order must follow the struct:
  // two swapped counters of the same type would still compile.
  Assess(
      *Game,
      {PerfectLandingCrt, TotalPerfect, PerfectMultiplier, TotalPerfectMult, Game->settings->perfectMultipler,
       "Perfect", Game->lbl_CommPerfect, Game->lbl_CommPerfectDesc, SavedFields::BestPerfect, SavedFields::MostPerfect},
      Game->play->isPerfectLanding);
}

void ScoreManager::AssessCombo() {
  const int jumps = Game->play->jumpCount;
  engine::Log::Info("Jump count:" + std::to_string(jumps));
  // Exactly one jump continues the combo; any other count breaks it.
  Assess(*Game,
         {comboCounter, TotalCombo, ComboMultiplier, TotalComboMult, Game->settings->comboMultiplier, "Combo",
          Game->lbl_CommCombo, Game->lbl_CommComboDesc, SavedFields::BestCombo, SavedFields::MostCombo},
         jumps == 1);
}

void ScoreManager::ComputeEarned() {
  const float points = static_cast<float>(score);
  const float base = Game->settings->coinBaseMultiplier;
  // Without any multiplier the product would be zero, so the points then pay at the base rate
  // alone. At a base of 0.5, ten points with a total multiplier of 4.5 give 22.5 before
  // truncation, and 5 with none.
  const float earned = TotalMultiplier > 0.0f ? (TotalMultiplier * points) * base : base * points;
  TotalPointsEarned = TruncateToInt(earned);
  // Adds to the saved balance on every call, so a second call for the same game would pay again.
  Game->data->SetInt(SavedFields::Coins, SaturatingAdd(Game->data->GetInt(SavedFields::Coins), TotalPointsEarned));
}

void ScoreManager::ShowPointsEarned() {
  engine::Log::Info("Updating statistics page");
  // These labels line up with the counts built below, so both must keep the same order of lines.
  Game->lbl_GameOverLeftTxt->SetText("Combo\nPerfect\nSkipped ");

  std::string counts;
  counts += std::to_string(TotalCombo) + "\n";
  counts += std::to_string(TotalPerfect) + "\n";
  counts += std::to_string(TotalSkipped);
  Game->lbl_GameOverRightTxt->SetText(counts);

  Game->lbl_GameOverTotalMult->SetText("x" + FormatFloat(TotalMultiplier * Game->settings->coinBaseMultiplier));
  Game->lbl_GameOverTotalCoinsLbl->SetText(std::to_string(TotalPointsEarned));
  Game->lbl_GameOverAllCoins->SetText(std::to_string(Game->data->GetInt(SavedFields::Coins)));
  Game->lbl_GameOverScore->SetText(std::to_string(score));
  Game->lbl_GameOverBest->SetText(std::to_string(Game->data->GetInt(SavedFields::HighScore)));

  Game->page->IsShowNotification();
}

}  // namespace game
