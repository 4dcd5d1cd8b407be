#pragma once

#include <cstdint>
#include <map>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Rotated copies of textures for the software renderer, which rotates slowly (a temporary surface and a
// rotation per draw): art drawn at the same angle frame after frame is rotated once and then copied.
// Angles are kept to half a degree; copies not drawn for a few frames are dropped. A copy is made only
// once an angle has held for kSteadyFrames frames after its first: art that turns all the time, or
// swings back through an angle now and then, is cheaper drawn turned by the renderer than copied and
// drawn again.
class RotationCache {
 public:
  explicit RotationCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  RotationCache(const RotationCache&) = delete;
  RotationCache& operator=(const RotationCache&) = delete;
  ~RotationCache();

  struct Rotated {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    float pivotX = 0;  // where the pivot lies in the rotated copy, pixels from its top left
    float pivotY = 0;
  };
  // `source` drawn `width` x `height` turned by `degrees` (clockwise on screen) about the pivot
  // (pixels from its top left), with `flip` (SDL_RendererFlip bits). None the first time an angle is
  // asked for, and when it cannot be made: the caller then draws the source turned.
  Rotated Get(SDL_Texture* source, int width, int height, double degrees, float pivotX, float pivotY, int flip);
  void EndFrame();
  // Forgets copies of a texture that is about to be destroyed.
  void Forget(SDL_Texture* source);
  std::size_t Count() const { return entries_.size(); }

  static constexpr std::uint64_t kIdleFrames = 30;
  // A copy costs about as much to make as this many turned draws.
  static constexpr int kSteadyFrames = 4;
  static constexpr std::size_t kMaxEntries = 256;

 private:
  using Key = std::tuple<SDL_Texture*, int, int, int, int, int, int>;
  struct Entry {
    Rotated rotated;  // no texture yet: the angle has not held long enough
    std::uint64_t lastUsed;
    int steadyFrames;  // frames running it was asked for, after its first
  };
  Rotated Make(SDL_Texture* source, int width, int height, double degrees, float pivotX, float pivotY, int flip);
  void DropOldest();

  SDL_Renderer* renderer_;
  std::map<Key, Entry> entries_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
