#pragma once

#include "engine/scene/Component.h"

namespace engine {
class LineRenderer;
}

namespace game {

// Draws a stage's rubber band as one line through its segments while the rubber is live.
class GO_RopeConnector : public engine::Component {
 public:
  engine::LineRenderer* Rubber = nullptr;
  bool RopeEnabled = false;

  void FollowRopeSegments();

  void Start() override;
  void LateUpdate() override;
};

}  // namespace game
