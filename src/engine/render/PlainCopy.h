#pragma once

#include <functional>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// Drawing one texture into another exactly: unblended and unmodulated, onto a cleared target, so that the
// target's pixels are the source's (blending onto the transparent target would darken soft edges).
class PlainCopy {
 public:
  // Runs `draw` with `target` as the render target, cleared to transparent, and `source` set to copy
  // unblended and unmodulated; the renderer's target and draw settings and the source's settings are put
  // back after. False when the target cannot be set or `draw` fails.
  static bool Draw(SDL_Renderer* renderer, SDL_Texture* source, SDL_Texture* target, const std::function<bool()>& draw);

  // A texture's pixels (`width` x `height`, ARGB8888) as a new surface the caller frees; none where the
  // renderer has no target textures.
  static SDL_Surface* ReadBack(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height);
};

}  // namespace engine
