#pragma once

#include "engine/scene/Component.h"

namespace game {

class GameAssets;

// Scores every landing and, at the end of a game, turns the points into coins.
class ScoreManager : public engine::Component {
 public:
  GameAssets* Game = nullptr;
  int score = 0;
  int PerfectLandingCrt = 0;
  int comboCounter = 0;
  float PerfectMultiplier = 0.0f;
  float ComboMultiplier = 0.0f;
  float SkippedMultiplier = 0.0f;
  int TotalCombo = 0;
  int TotalPerfect = 0;
  int TotalSkipped = 0;
  float TotalComboMult = 0.0f;
  float TotalPerfectMult = 0.0f;
  float TotalSkippedMult = 0.0f;
  bool isGameContinue = false;
  float TotalMultiplier = 0.0f;
  int TotalPointsEarned = 0;

  void StartScript();
  void Reload();
  void ResetCounters();
  void UpdateScore();
  int GetMaxChain();
  void ComputeEarned();
  void ShowPointsEarned();

 private:
  void AssessSkipped();
  void AssessPerfect();
  void AssessCombo();
};

}  // namespace game
