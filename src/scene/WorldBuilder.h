#pragma once

namespace engine {
class Scene;
}

namespace scene {

// The world: the stage pool, the character, sea, sky, clouds, effects, aiming aids and cameras.
void BuildWorld(engine::Scene& s);

}  // namespace scene
