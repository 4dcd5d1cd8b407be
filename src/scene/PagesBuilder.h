#pragma once

namespace engine {
class Scene;
}

namespace scene {

// The settings page's full-screen button (FullscreenSwitch).
inline constexpr const char* kFullscreenButton = "btn_Fullscreen";

// The user interface: the canvas, the pages under "Pages" with every label, button, badge and panel
// the game names, the play area, and the on-screen logger.
void BuildPages(engine::Scene& s);

}  // namespace scene
