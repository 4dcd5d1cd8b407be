#include "engine/render/CameraSystem.h"

#include <vector>

#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

namespace {

std::vector<VirtualCamera*> ActiveVirtualCameras() {
  std::vector<VirtualCamera*> out;
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return out;
  for (const auto& go : engine->scene().Objects())
    if (!go->IsDestroyed() && go->ActiveInHierarchy())
      for (VirtualCamera* vc : go->GetComponents<VirtualCamera>())
        if (vc->Enabled()) out.push_back(vc);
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
