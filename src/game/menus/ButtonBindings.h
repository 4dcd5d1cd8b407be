#pragma once

namespace engine {
class Scene;
}

namespace game {

// Binds every button of a built scene to its handler, by the button object's name.
void BindButtons(engine::Scene& scene);

}  // namespace game
