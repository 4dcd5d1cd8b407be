#include "scene/SceneRegistry.h"

#include "engine/loop/Engine.h"
#include "scene/MainScene.h"

namespace scene {

void RegisterScenes(engine::Engine& engine) { engine.RegisterScene(kMainSceneName, BuildMainScene); }

}  // namespace scene
