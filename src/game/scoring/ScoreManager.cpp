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
  PerfectLandingCrt = 0;
  comboCounter = 0;
}

void ScoreManager::UpdateScore() {
  Game->anime->CommentSoundPlayed = false;
  AssessSkipped();
  AssessPerfect();
  AssessCombo();

  score += 1;
  Game->lbl_Score->SetText(std::to_string(score));
  Game->audio->EarnedScore();

  if (Game->data->GetInt("HighScore") < score) {
    Game->data->SetInt("HighScore", score);
    Game->go_GameOverNewBest->SetActive(true);
  }

  TotalMultiplier = TotalComboMult + TotalPerfectMult + TotalSkippedMult;

  // The tutorial ends with the first point of a tutorial game.
  if (score > 0 && Game->settings->isEnableInGameTutorial) {
    Game->settings->isEnableInGameTutorial = false;
    Game->data->SetInt("isTutorOn", 0);
  }
}

int ScoreManager::GetMaxChain() {
  if (PerfectLandingCrt + comboCounter < 1) return 0;
  return PerfectLandingCrt > comboCounter ? PerfectLandingCrt : comboCounter;
}

void ScoreManager::AssessSkipped() {
  auto& positions = Game->play->slingshotXPositions;
  std::sort(positions.begin(), positions.end());

  // The stage left stands at 0 (the world was shifted to it); stages between it and the one landed in
  // were passed over.
  const float landed = Game->play->currentSlingshotXposition;
  int a = 0;
  int b = 0;
  for (int i = 0; i < static_cast<int>(positions.size()); ++i) {
    if (positions[i] == 0.0f) a = i;
    if (positions[i] == landed) b = i;
  }

  if (b - a < 2 || isGameContinue) {
    isGameContinue = false;
    Clear(Game->lbl_CommSkipped, Game->lbl_CommSkippedDesc);
    return;
  }

  const int skipped = b - a - 1;
  TotalSkipped += skipped;
  SkippedMultiplier = Game->settings->skippedMultiplier * static_cast<float>(skipped);
  TotalSkippedMult += SkippedMultiplier;

  Game->lbl_CommSkipped->SetText("Skipped x" + std::to_string(skipped) + "!");
  Game->lbl_CommSkippedDesc->SetText(MultiplierText(SkippedMultiplier));
  Game->anime->TextAppear(Game->lbl_CommSkipped, Game->lbl_CommSkippedDesc);

  score += skipped;
  if (Game->data->GetInt("MostSkipped") < TotalSkipped) Game->data->SetInt("MostSkipped", TotalSkipped);
}

void ScoreManager::AssessPerfect() {
  if (!Game->play->isPerfectLanding) {
    PerfectLandingCrt = 0;
    Clear(Game->lbl_CommPerfect, Game->lbl_CommPerfectDesc);
    return;
  }

  const int chain = ++PerfectLandingCrt;
  TotalPerfect += 1;
  const float n = static_cast<float>(chain);
  PerfectMultiplier = Game->settings->perfectMultipler * n + n;
  TotalPerfectMult += PerfectMultiplier;

  Game->lbl_CommPerfect->SetText("Perfect x" + std::to_string(chain) + "!");
  Game->lbl_CommPerfectDesc->SetText(MultiplierText(PerfectMultiplier));
  Game->anime->TextAppear(Game->lbl_CommPerfect, Game->lbl_CommPerfectDesc);

  if (Game->data->GetInt("BestPerfect") < PerfectLandingCrt) Game->data->SetInt("BestPerfect", PerfectLandingCrt);
  if (Game->data->GetInt("MostPerfect") < TotalPerfect) Game->data->SetInt("MostPerfect", TotalPerfect);
}

void ScoreManager::AssessCombo() {
  const int jumps = Game->play->jumpCount;
  engine::Log::Info("Jump count:" + std::to_string(jumps));
  if (jumps != 1) {
    comboCounter = 0;
    Clear(Game->lbl_CommCombo, Game->lbl_CommComboDesc);
    return;
  }

  const int chain = ++comboCounter;
  TotalCombo += 1;
  const float n = static_cast<float>(chain);
  ComboMultiplier = Game->settings->comboMultiplier * n + n;
  TotalComboMult += ComboMultiplier;

  Game->lbl_CommCombo->SetText("Combo x" + std::to_string(chain) + "!");
  Game->lbl_CommComboDesc->SetText(MultiplierText(ComboMultiplier));
  Game->anime->TextAppear(Game->lbl_CommCombo, Game->lbl_CommComboDesc);

  if (Game->data->GetInt("BestCombo") < comboCounter) Game->data->SetInt("BestCombo", comboCounter);
  if (Game->data->GetInt("MostCombo") < TotalCombo) Game->data->SetInt("MostCombo", TotalCombo);
}

void ScoreManager::ComputeEarned() {
  const float points = static_cast<float>(score);
  const float base = Game->settings->coinBaseMultiplier;
  const float earned = TotalMultiplier > 0.0f ? (TotalMultiplier * points) * base : base * points;
  TotalPointsEarned = TruncateToInt(earned);
  Game->data->SetInt("Coins", SaturatingAdd(Game->data->GetInt("Coins"), TotalPointsEarned));
}

void ScoreManager::ShowPointsEarned() {
  engine::Log::Info("Updating statistics page");
  Game->lbl_GameOverLeftTxt->SetText("Combo\nPerfect\nSkipped ");

  std::string counts;
  counts += std::to_string(TotalCombo) + "\n";
  counts += std::to_string(TotalPerfect) + "\n";
  counts += std::to_string(TotalSkipped);
  Game->lbl_GameOverRightTxt->SetText(counts);

  Game->lbl_GameOverTotalMult->SetText("x" + FormatFloat(TotalMultiplier * Game->settings->coinBaseMultiplier));
  Game->lbl_GameOverTotalCoinsLbl->SetText(std::to_string(TotalPointsEarned));
  Game->lbl_GameOverAllCoins->SetText(std::to_string(Game->data->GetInt("Coins")));
  Game->lbl_GameOverScore->SetText(std::to_string(score));
  Game->lbl_GameOverBest->SetText(std::to_string(Game->data->GetInt("HighScore")));

  Game->page->IsShowNotification();
}

}  // namespace game
