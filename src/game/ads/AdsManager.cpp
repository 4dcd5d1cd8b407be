#include "game/ads/AdsManager.h"

#include "engine/device/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameAssets.h"
#include "game/play/Gameplay.h"
#include "game/scoring/ScoreManager.h"

namespace game {

void AdsManager::StartScript() {
  engine::Log::Info("Script: AdsManager loaded.");
  Game = gameObject().scene().FindObjectOfType<GameAssets>();
  GameContinueCtr = 0;
}

void AdsManager::ShowGameOverAd() {}

bool AdsManager::ShowBestRewardedVideo() { return false; }

void AdsManager::AddCoins() {
  bonusType = "AddCoins";
  ShowBestRewardedVideo();
}

void AdsManager::UpgradeChar() {
  bonusType = "Upgrade";
  ShowBestRewardedVideo();
}

void AdsManager::Continuegame() {
  engine::Log::Info("Continuing with the game");
  Game->play->isGameContinue = true;
  Game->score->ResetCounters();
  Game->score->isGameContinue = true;
  bonusType = "Continue";
  ShowBestRewardedVideo();
}

}  // namespace game
