#pragma once

#include <memory>

#include "engine/loop/Subsystem.h"

struct SDL_Renderer;

namespace engine {

class ScenePainter;

// Draws each frame into the window's renderer and presents it. Without a renderer (headless) it draws
// nothing.
class RenderSystem : public Subsystem {
 public:
  explicit RenderSystem(SDL_Renderer* renderer);
  ~RenderSystem() override;

  void Draw() override;
  ScenePainter* Painter() { return painter_.get(); }
  // Frees every texture before the renderer they belong to goes away.
  void DropRenderer();

 private:
  SDL_Renderer* renderer_;
  std::unique_ptr<ScenePainter> painter_;
};

}  // namespace engine
