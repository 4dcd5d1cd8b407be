#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Sprite;

// Textures of art for one renderer. SVG art is rasterised at the size it is drawn and again only when
// the drawn size leaves the tolerance of every texture already made for it (a quarter bigger or a fifth
// smaller); PNG art is loaded once at its own size. Textures nothing drew for a while are freed by the
// collector step, and by the cache itself when they have been idle much longer.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer);
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };
  // A texture of the sprite's art for drawing at about `width` x `height` pixels; none when the art
  // cannot be read.
  Texture Get(const Sprite& sprite, int width, int height);
  // Marks the end of a drawn frame; idle textures are judged in frames.
  void EndFrame();
  // Frees textures idle for at least `idleFrames`, stopping once `budgetNanoseconds` are spent (at least
  // one is freed when any is due). Returns how many were freed.
  int Release(std::uint64_t budgetNanoseconds, std::uint64_t idleFrames);

  std::size_t TextureCount() const;
  // How many rasterisations ran (for checking the size tolerance).
  std::uint64_t Rasterisations() const { return rasterisations_; }

  static constexpr std::uint64_t kCollectIdleFrames = 120;
  static constexpr std::uint64_t kSelfIdleFrames = 1800;

 private:
  struct Entry {
    Texture tex;
    std::uint64_t lastUsed;
  };
  Texture Load(const std::string& file, int width, int height);

  SDL_Renderer* renderer_;
  std::map<std::string, std::vector<Entry>> entries_;
  std::set<std::string> failed_;
  std::uint64_t frame_ = 0;
  std::uint64_t rasterisations_ = 0;
  int collectorHandle_ = 0;
};

}  // namespace engine
