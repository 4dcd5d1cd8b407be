/*
 * Paints the engine's current scene at its current screen size and presents it, until the renderer
 * is dropped.
 */
#include "engine/render/RenderSystem.h"

#include <SDL2/SDL.h>

#include "engine/loop/Engine.h"
#include "engine/render/ScenePainter.h"

namespace engine {

RenderSystem::RenderSystem(SDL_Renderer* renderer)
    : renderer_(renderer), painter_(renderer ? std::make_unique<ScenePainter>(renderer) : nullptr) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::Draw() {
  if (!renderer_ || !painter_) return;
  Engine& engine = Engine::Current();
  painter_->Paint(engine.scene(), engine.ScreenWidth(), engine.ScreenHeight());
  SDL_RenderPresent(renderer_);
}

// Draw() does nothing from here on, so the engine may outlive the window's renderer.
void RenderSystem::DropRenderer() {
  painter_.reset();
  renderer_ = nullptr;
}

}  // namespace engine
