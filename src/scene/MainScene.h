#pragma once

namespace engine {
class Scene;
}

namespace scene {

// Builds the one scene of the game, "Main": managers, world, pages and sound library.
void BuildMainScene(engine::Scene& s);

}  // namespace scene
