#pragma once

#include "engine/loop/Subsystem.h"

namespace engine {

// Moves the follow cameras after every LateUpdate, and puts them on their targets when a scene loads.
class CameraSystem : public Subsystem {
 public:
  void AfterLateUpdate() override;
  void AfterSceneLoad() override;
};

}  // namespace engine
