/*
 * While the rope is enabled, copies the local x and y of each child transform into a line renderer
 * on the same object, after the frame's regular updates.
 */
#include "game/world/GO_RopeConnector.h"

#include "engine/device/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void GO_RopeConnector::Start() {
  engine::Log::Info("RopeConenctor script started");
  Rubber = gameObject().GetComponent<engine::LineRenderer>();
}

void GO_RopeConnector::LateUpdate() {
  if (RopeEnabled) FollowRopeSegments();
}

void GO_RopeConnector::FollowRopeSegments() {
  if (!Rubber) return;
  int i = 0;
  for (engine::Transform* segment : transform().Children()) {
    const engine::Vector3 p = segment->LocalPosition();
    // Children are taken in order, so their order in the hierarchy is the order of the line's
    // points.
    Rubber->SetPosition(i++, {p.x, p.y, 0.0f});
  }
}

}  // namespace game
