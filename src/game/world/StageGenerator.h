#pragma once

#include <map>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "game/world/StageParts.h"

namespace engine {
class Transform;
}

namespace game {

class GameAssets;

// Lays out the fixed pool of stages, moves stages left far behind to a random place ahead, and shifts
// the world so that the stage just landed on stands at x = 0.
class StageGenerator : public engine::Component {
 public:
  GameAssets* Game = nullptr;
  float lastXPosition = 0.0f;

  void StartScript();
  void InitializeStages();
  void Reload();
  engine::Vector3 GetStagePosition();
  void RegenerateStage(engine::Transform* stage);
  void RealignWorld(engine::Transform* currentSlingshot);
  engine::Vector3 GetNextInactiveStagePosition();
  // The parts of `stage`, found by name the first time it is asked for (every stage at start-up).
  const StageParts& PartsOf(engine::Transform* stage);

 private:
  std::map<const engine::Transform*, StageParts> parts_;
};

}  // namespace game
