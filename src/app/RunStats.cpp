#include "app/RunStats.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameAssets.h"
#include "game/play/Gameplay.h"
#include "game/scoring/ScoreManager.h"
#include "scene/SlingshotFraming.h"

namespace app {

void RunStats::MeasureDistances(engine::Engine& engine) {
  for (const auto& go : engine.scene().Objects()) {
    if (go->IsDestroyed() || !go->ActiveInHierarchy()) continue;
    const engine::Vector3 p = go->transform().Position();
    const double distance = std::sqrt(double{p.x} * p.x + double{p.y} * p.y + double{p.z} * p.z);
    // Widgets do not count; the search for their rect is left for an object that would set a new figure.
    const bool further = distance > maxDistance || std::abs(double{p.x}) > maxHorizontal;
    if (!further || go->GetComponent<engine::RectTransform>()) continue;
    if (distance > maxDistance) {
      maxDistance = distance;
      farthest = go->Name();
    }
    maxHorizontal = std::max(maxHorizontal, std::abs(double{p.x}));
  }
}

void RunStats::Observe(engine::Engine& engine) {
  ++frames;
  if (frames % kDistanceEvery == 0) MeasureDistances(engine);
  auto* play = play_.Get(engine);
  auto* scoring = scoring_.Get(engine);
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
  if (game && !play->isGameOver && page_.Name(engine) == game::PageNames::GamePlay) ObserveFraming(engine, *game);
}

void RunStats::ObserveFraming(const engine::Engine& engine, const game::GameAssets& game) {
  ++playFrames;
  const scene::PlayedPair pair = scene::FindPlayedPair(game);
  // playFrames has already gone up, so a frame without a pair counts as not framed.
  if (!pair.current || !pair.next) return;
  const scene::View view = scene::CameraView(engine);
  if (view.aboveBanner.Contains(scene::SlingshotBox(*pair.current)) &&
      view.aboveBanner.Contains(scene::SlingshotBox(*pair.next)))
    ++framedFrames;
}

}  // namespace app
