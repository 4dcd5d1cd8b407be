#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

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
};

}  // namespace game
