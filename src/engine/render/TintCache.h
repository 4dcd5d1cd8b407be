#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Copies of art textures composed in the colour and alpha they are drawn in, for the software renderer,
// whose tinting path costs several times its plain one: art drawn in the same tint frame after frame
// (a dimmed button, a faded cloud) is tinted once and then copied plainly. A copy is made only when a
// tint comes back on a later frame; a tint that changes every frame is cheaper applied as it is drawn.
// Copies not drawn for a while are dropped.
class TintCache {
 public:
  using Colour = std::array<std::uint8_t, 4>;  // red, green, blue, alpha

  explicit TintCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  TintCache(const TintCache&) = delete;
  TintCache& operator=(const TintCache&) = delete;
  ~TintCache();

  // `source` with each channel times the colour's over 255, as the renderer tints it (blended as the
  // source is). None the first frame a tint is asked for and when it cannot be made: the caller then
  // tints the source as it draws it.
  SDL_Texture* Get(SDL_Texture* source, const Colour& colour);
  void EndFrame();
  // Forgets copies of a texture that is about to be destroyed.
  void Forget(SDL_Texture* source);
  std::size_t Count() const { return entries_.size(); }

  static constexpr std::uint64_t kIdleFrames = 60;
  static constexpr std::size_t kMaxEntries = 128;

 private:
  using Key = std::pair<SDL_Texture*, std::uint32_t>;
  struct Entry {
    SDL_Texture* tinted = nullptr;  // none yet: the tint was asked for on one frame only
    std::uint64_t lastUsed = 0;
  };
  SDL_Texture* Make(SDL_Texture* source, const Colour& colour);
  void DropOldest();

  SDL_Renderer* renderer_;
  std::map<Key, Entry> entries_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
