/*
 * Copies a texture into a render target with its pixel values unchanged, and reads textures back
 * into surfaces by way of such a copy. Draw() saves the renderer and texture state, runs the
 * caller's callback under neutral settings, then restores what it saved.
 */
#include "engine/render/PlainCopy.h"

#include <SDL2/SDL.h>

namespace engine {

bool PlainCopy::Draw(SDL_Renderer* renderer, SDL_Texture* source, SDL_Texture* target,
                     const std::function<bool()>& draw) {
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  Uint8 r = 0, g = 0, b = 0, a = 0, mr = 0, mg = 0, mb = 0, ma = 0;
  SDL_BlendMode drawBlend{}, texBlend{};
  SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
  SDL_GetRenderDrawBlendMode(renderer, &drawBlend);
  SDL_GetTextureColorMod(source, &mr, &mg, &mb);
  SDL_GetTextureAlphaMod(source, &ma);
  SDL_GetTextureBlendMode(source, &texBlend);
  bool ok = SDL_SetRenderTarget(renderer, target) == 0;
  if (ok) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    // The target is still bound while the callback runs, so the callback can read the finished
    // pixels as well as draw them.
    ok = draw();
    SDL_SetRenderTarget(renderer, previous);
  }
  // Reached on failure too, so the caller's settings come back either way.
  SDL_SetRenderDrawColor(renderer, r, g, b, a);
  SDL_SetRenderDrawBlendMode(renderer, drawBlend);
  SDL_SetTextureColorMod(source, mr, mg, mb);
  SDL_SetTextureAlphaMod(source, ma);
  SDL_SetTextureBlendMode(source, texBlend);
  return ok;
}

SDL_Surface* PlainCopy::ReadBack(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height) {
  if (!SDL_RenderTargetSupported(renderer)) return nullptr;
  SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  const bool ok =
      target && out && Draw(renderer, texture, target, [&] {
        // Null rectangles stretch the whole texture over the whole target, so width and height
        // must be the texture's own for an exact copy. Reading has to happen in here, before
        // Draw() switches the target back.
        return SDL_RenderCopy(renderer, texture, nullptr, nullptr) == 0 &&
               SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) == 0;
      });
  if (target) SDL_DestroyTexture(target);
  if (ok) return out;
  // Freeing a null surface does nothing, so a failed creation needs no check.
  SDL_FreeSurface(out);
  return nullptr;
}

}  // namespace engine
