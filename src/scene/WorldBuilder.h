#pragma once

#include <string>

#include "engine/scene/Math.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace game {
class GameSettings;
}

namespace scene {

// The world: the stage pool, the character, sea, sky, clouds, effects, aiming aids and cameras.
void BuildWorld(engine::Scene& s);

// One stage of the pool, named `name`, under `parent` at `position`: the slingshot body with its jump zone,
// frame, side limiters and arrival trigger; the rubber, its end sprites and segments; the platform.
engine::Transform& BuildStage(engine::Scene& s, engine::Transform& parent, const std::string& name,
                              engine::Vector3 position, const game::GameSettings& settings);

}  // namespace scene
