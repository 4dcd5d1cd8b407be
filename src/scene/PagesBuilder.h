#pragma once

namespace engine {
class Scene;
}

namespace scene {

// The user interface: the canvas, the pages under "Pages" with every label, button, badge and panel
// the game names, the play area, and the on-screen logger.
void BuildPages(engine::Scene& s);

}  // namespace scene
