#pragma once

namespace engine {
class Engine;
}

namespace scene {

inline constexpr const char* kMainSceneName = "Main";

// Registers the game's scenes with the engine.
void RegisterScenes(engine::Engine& engine);

}  // namespace scene
