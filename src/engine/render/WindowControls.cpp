/*
 * Forwards the full screen query and toggle to the platform, keeping no state.
 */
#include "engine/render/WindowControls.h"

#include "engine/render/Platform.h"

namespace engine {

bool WindowControls::Fullscreen() const { return platform_.Fullscreen(); }

void WindowControls::ToggleFullscreen() { platform_.ToggleFullscreen(); }

}  // namespace engine
