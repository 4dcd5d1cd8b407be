/*
 * Recycles a fixed set of stages so that the row ahead never has to be built anew. lastXPosition
 * links the steps: each placed stage is measured from it and then becomes the new value, and
 * RealignWorld recomputes it after shifting the world. StartScript must run first, as it sets Game
 * and fills the cache of parts. Resetting a rubber goes through GameAnimation, which asks PartsOf
 * for the same cached parts.
 */
#include "game/world/StageGenerator.h"

#include <string>
#include <vector>

#include "engine/device/Log.h"
#include "engine/device/Random.h"
#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/Format.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/core/Lookup.h"
#include "game/presentation/GameAnimation.h"
#include "game/world/GO_RopeConnector.h"

namespace game {

namespace {
// A positive shift moves to the left; y and z are kept.
void ShiftX(engine::Transform& t, float shift) {
  const engine::Vector3 p = t.Position();
  t.SetPosition({p.x - shift, p.y, p.z});
}

// Looks the parts up from the top down: the limiters and the frame through the body, the ends and
// the segments through the rubber.
StageParts FindParts(const GameAssets& game, engine::Transform* stage) {
  StageParts parts;
  parts.body = FindChecked(stage, {game.nme_SlingshotBody});
  parts.frame = FindChecked(parts.body, {game.nme_SlingshotBody_img});
  parts.leftLimiter = FindChecked(parts.body, {game.nme_SlingshotBody_imgLeftLimiter});
  parts.rightLimiter = FindChecked(parts.body, {game.nme_SlingshotBody_imgRightLimiter});
  if (parts.body) parts.effector = parts.body->gameObject().GetComponentInChildren<engine::BuoyancyEffector2D>(true);
  parts.rubber = FindChecked(stage, {game.nme_SlingshotRubber});
  auto end = [&parts](const std::string& name) {
    return ComponentChecked<engine::SpriteRenderer>(FindChecked(parts.rubber, {name}), "SpriteRenderer");
  };
  parts.rubberLeft = end(game.nme_SlingshotRubberLeft);
  parts.rubberRight = end(game.nme_SlingshotRubberRight);
  parts.segments = FindChecked(parts.rubber, {game.nme_SlingshotRubberSegments});
  parts.line = ComponentChecked<engine::LineRenderer>(parts.segments, "LineRenderer");
  if (parts.rubber) {
    parts.rope = parts.rubber->gameObject().GetComponentInChildren<GO_RopeConnector>(true);
    if (!parts.rope) LogLookupFailureOnce(parts.rubber->gameObject().Name() + " has no GO_RopeConnector");
  }
  parts.platform = FindChecked(stage, {game.nme_SlingshotPlatform});
  return parts;
}

}  // namespace

void StageGenerator::StartScript() {
  engine::Log::Info("Script: StageGenerator loaded.");
  Game = gameObject().scene().FindObjectOfType<GameAssets>();
  // Drops entries keyed by stages of an earlier start, then looks up every stage now, so that
  // missing parts are logged here and not in the middle of play.
  parts_.clear();
  if (Game->trans_SlingshotsParent)
    for (engine::Transform* stage : Game->trans_SlingshotsParent->Children()) PartsOf(stage);
}

// Inserting into a std::map leaves references to other entries valid, so a caller may hold the
// result while further stages are looked up. Only the clear in StartScript ends its life.
const StageParts& StageGenerator::PartsOf(engine::Transform* stage) {
  auto found = parts_.find(stage);
  if (found == parts_.end()) found = parts_.emplace(stage, FindParts(*Game, stage)).first;
  return found->second;
}

void StageGenerator::Reload() { InitializeStages(); }

// Child order decides the roles: the first stage goes to baseStage, the second to firstStage, and
// the rest are strung out at random beyond them.
void StageGenerator::InitializeStages() {
  engine::Log::Info("Randomizing stages.");
  engine::GameObject* parent = gameObject().scene().Find(Game->nme_SlingshotParent);
  if (!parent) {
    LogLookupFailureOnce("no active " + Game->nme_SlingshotParent);
    return;
  }
  const GameSettings& settings = *Game->settings;
  // A copy: the walk only moves stages, but never trust a live list across calls into others.
  const std::vector<engine::Transform*> stages = parent->transform().Children();
  for (std::size_t i = 0; i < stages.size(); ++i) {
    engine::Transform* stage = stages[i];
    Game->anime->FixRubber(stage);
    if (i == 0) {
      engine::Log::Info(stage->gameObject().Name());
      stage->SetPosition(settings.baseStage);
      lastXPosition = stage->Position().x;
    }
    if (i == 1) {
      engine::Log::Info(stage->gameObject().Name());
      stage->SetPosition(settings.firstStage);
      lastXPosition = stage->Position().x;
    }
    if (i >= 2) {
      // RegenerateStage ignores a stage that is not far enough behind the current one, so the
      // stage is first parked at resetStagePos. That setting has to lie more than bufferReset to
      // the left of the current stage.
      stage->SetPosition(settings.resetStagePos);
      RegenerateStage(stage);
    }
    // Covers the stages that did not pass through a full RegenerateStage, such as the first two.
    Game->anime->EnableRopeScript(stage, false);
  }
}

engine::Vector3 StageGenerator::GetStagePosition() {
  const GameSettings& settings = *Game->settings;
  // x is drawn before y.
  const float rx = engine::Random::Global().Range(settings.stageMinX, settings.stageMaxX);
  const float ry = engine::Random::Global().Range(settings.stageMinY, settings.stageMaxY);
  return {rx, ry, 0.0f};
}

// Moves a stage ahead of the last placed one, but only if it lies more than bufferReset behind the
// current stage. With the current stage at 0 and a buffer of 10, a stage at -9 stays and one at
// -11 moves.
void StageGenerator::RegenerateStage(engine::Transform* stage) {
  engine::Log::Info("Lastxpos: " + FormatFloat(lastXPosition));
  const GameSettings& settings = *Game->settings;
  if (!(stage->Position().x < Game->currentStage->Position().x - settings.bufferReset)) return;
  const engine::Vector3 r = GetStagePosition();
  // With lastXPosition 20, a draw of 3 and an offset of 5, the stage lands at x = 28, and the next
  // one is measured from there.
  stage->SetPosition({r.x + lastXPosition + settings.stageOffsetX, r.y + settings.WorldVerticalPosition, r.z});
  lastXPosition = stage->Position().x;
  // A recycled stage may carry a worn or live rubber; this puts it back to rest with fresh art.
  Game->anime->EnableRopeScript(stage, false);
}

void StageGenerator::RealignWorld(engine::Transform* currentSlingshot) {
  // Read once before anything moves, because the loop shifts this stage too and its x then becomes
  // 0. Stages at 30, 45 and 60, landed on the first, end at 0, 15 and 30.
  const float shift = currentSlingshot->Position().x;
  ShiftX(*Game->trans_Character, shift);
  // Zero is a sound start: the landed stage itself ends there, and stages behind it are negative.
  float maxX = 0.0f;
  for (engine::Transform* stage : Game->trans_SlingshotsParent->Children()) {
    ShiftX(*stage, shift);
    const float x = stage->Position().x;
    if (x > maxX) maxX = x;
  }
  // The clouds move along, so they keep their distance from the character.
  for (engine::Transform* cloud : Game->trans_foreGroundCloudPar->Children()) ShiftX(*cloud, shift);
  lastXPosition = maxX;
}

// Picks the leftmost stage whose rubber is not live and returns a point 4 units above it. If there
// is none, x and y both stay 999, which a caller has to expect.
engine::Vector3 StageGenerator::GetNextInactiveStagePosition() {
  float bestX = 999.0f;
  float bestY = 999.0f;
  for (engine::Transform* stage : Game->trans_SlingshotsParent->Children()) {
    const GO_RopeConnector* rope = PartsOf(stage).rope;
    if (!rope || rope->RopeEnabled) continue;
    const engine::Vector3 p = stage->Position();
    if (p.x < bestX) {
      bestX = p.x;
      bestY = p.y + 4.0f;
    }
  }
  return {bestX, bestY, 0.0f};
}

}  // namespace game
