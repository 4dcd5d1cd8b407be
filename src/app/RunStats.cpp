#include "app/RunStats.h"

#include <algorithm>

#include "engine/loop/Engine.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameAssets.h"
#include "game/play/Gameplay.h"
#include "game/scoring/ScoreManager.h"

namespace app {

void RunStats::Observe(engine::Engine& engine) {
  ++frames;
  auto* play = engine.scene().FindObjectOfType<game::Gameplay>();
  auto* scoring = engine.scene().FindObjectOfType<game::ScoreManager>();
  if (!play || !scoring) return;
  if (engine.SceneLoadCount() != lastLoad_) {
    // A rebuilt scene starts with fresh managers: nothing carries over.
    lastLoad_ = engine.SceneLoadCount();
    wasGameOver_ = play->isGameOver;
    lastScore_ = scoring->score;
    lastContinues_ = 0;
  }
  // A fall that was continued did not end its game.
  const auto* game = scoring->Game;
  const int continues = game && game->ads ? game->ads->GameContinueCtr : 0;
  if (continues > lastContinues_ && games > 0) --games;
  lastContinues_ = continues;
  // Every scored landing raises the score by at least one; a new game drops it back to 0.
  if (scoring->score > lastScore_) ++landings;
  lastScore_ = scoring->score;
  score = scoring->score;
  bestScore = std::max(bestScore, score);
  if (play->isGameOver && !wasGameOver_) ++games;
  wasGameOver_ = play->isGameOver;
}

}  // namespace app
