/*
 * Drives the enabled virtual cameras on active objects, stepping them by the frame's time after
 * late update and snapping them to their targets after a scene load.
 */
#include "engine/render/CameraSystem.h"

#include <vector>

#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

namespace {

// Gathered afresh for each call and copied out, so no camera moves while the registry is being
// walked.
std::vector<VirtualCamera*> ActiveVirtualCameras() {
  std::vector<VirtualCamera*> out;
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return out;
  for (Component* c : engine->scene().Registered<VirtualCamera>())
    if (c->Enabled() && c->gameObject().ActiveInHierarchy()) out.push_back(static_cast<VirtualCamera*>(c));
  return out;
}

}  // namespace

void CameraSystem::AfterLateUpdate() {
  const float dt = Time::DeltaTime();
  for (VirtualCamera* vc : ActiveVirtualCameras()) vc->Step(dt);
}

void CameraSystem::AfterSceneLoad() {
  for (VirtualCamera* vc : ActiveVirtualCameras()) vc->SnapToTarget();
}

}  // namespace engine
