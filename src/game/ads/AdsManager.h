#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace game {

class GameAssets;

// Puts ads from the ad networks in front of the player and grants what rewarded videos earn.
// (The networks arrive later; until then no network has an ad: nothing is shown and nothing granted.)
class AdsManager : public engine::Component {
 public:
  GameAssets* Game = nullptr;
  std::string bonusType;
  int GameContinueCtr = 0;

  void StartScript();
  void ShowGameOverAd();
  bool ShowBestRewardedVideo();
  void AddCoins();
  void UpgradeChar();
  void Continuegame();
};

}  // namespace game
