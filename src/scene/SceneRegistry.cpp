#include "scene/SceneRegistry.h"

#include "engine/loop/Engine.h"

namespace scene {

void RegisterScenes(engine::Engine& engine) {
  engine.RegisterScene(kMainSceneName, [](engine::Scene& /*scene*/) {});
}

}  // namespace scene
