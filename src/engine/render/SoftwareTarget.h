#pragma once

#include <memory>
#include <string>

#include "engine/scene/Math.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class Engine;
class ScenePainter;

// An off-screen picture drawn by SDL's software renderer: screenshots, and drawing without a window.
class SoftwareTarget {
 public:
  SoftwareTarget();
  SoftwareTarget(const SoftwareTarget&) = delete;
  SoftwareTarget& operator=(const SoftwareTarget&) = delete;
  ~SoftwareTarget();

  // Draws the engine's current scene at its screen size; false when no surface could be made.
  bool Render(Engine& engine);
  // Writes the last picture as PNG, atomically (engine::AtomicWriter); false on failure, with the reason
  // in `why` when given.
  bool SavePng(const std::string& path, std::string* why = nullptr) const;
  int Width() const;
  int Height() const;
  // A pixel of the last picture, (0, 0) at the top left.
  Color PixelAt(int x, int y) const;
  ScenePainter* Painter() { return painter_.get(); }

 private:
  bool Resize(int width, int height);
  void Free();

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<ScenePainter> painter_;
};

}  // namespace engine
