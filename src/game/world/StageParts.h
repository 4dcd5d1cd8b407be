#pragma once

namespace engine {
class BuoyancyEffector2D;
class LineRenderer;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class GO_RopeConnector;

// The parts of one stage that the managers switch at a landing, a jump and a reset, found once by the
// registry's names (StageGenerator::PartsOf). A part the scene did not build is null, its miss logged when
// the stage was first asked for, and the step that needs it is skipped.
struct StageParts {
  engine::Transform* body = nullptr;         // "Body"
  engine::Transform* frame = nullptr;        // Body/img_slingshotBody, whose collider is the frame
  engine::Transform* leftLimiter = nullptr;  // the side limiters under Body
  engine::Transform* rightLimiter = nullptr;
  engine::BuoyancyEffector2D* effector = nullptr;  // the jump zone's fluid, somewhere under Body
  engine::Transform* rubber = nullptr;             // "Rubber"
  engine::SpriteRenderer* rubberLeft = nullptr;    // the rubber's two ends
  engine::SpriteRenderer* rubberRight = nullptr;
  engine::Transform* segments = nullptr;  // Rubber/Segments, whose children are the band's segments
  engine::LineRenderer* line = nullptr;   // the band drawn along the segments
  GO_RopeConnector* rope = nullptr;       // whether the rubber is live
  engine::Transform* platform = nullptr;  // "Platform", whose children hold the platform's colliders
};

}  // namespace game
