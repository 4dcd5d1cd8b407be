#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Sprite;

// Textures of art for one renderer. SVG art is rasterised at the size it is drawn, and rasterised again
// only when the drawn size leaves the tolerance of every raster already made for it (a quarter bigger or
// a fifth smaller); PNG art is loaded once at its own size. A GPU renderer scales those textures as it
// draws. The software renderer scales slowly, so there every drawn size gets a texture of exactly that
// size, stretched from the nearest raster (a few per art, the least recently drawn dropped first).
// Textures nothing drew for a while are idle: they are kept while the idle ones hold at most
// `maxIdlePixels`, since art that comes back (the sea after a high jump) would be made again; beyond
// that the least recently drawn go, at the collector step or the cache's own check once a second.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer);
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  // Rows of art one after another that are drawn alike: rows of one colour (filled with it, or left out
  // where it is fully transparent), or rows a texture holds from `textureY` down.
  struct RowRun {
    int y = 0;  // the first row in the art
    int rows = 0;
    int textureY = -1;  // below zero: one colour
    std::uint32_t argb = 0;
  };
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;  // no transparent pixel: may be copied without blending
    // Art in runs of rows: `texture` holds only the rows no single colour fills, one run after another
    // (none when every row is of one colour).
    const std::vector<RowRun>* runs = nullptr;
    bool Drawable() const { return texture || runs; }
  };
  // How the art will be drawn: in any way, or only copied upright at its own size, untinted. For plain
  // copies in software, big art with see-through parts and many rows of one colour (the sea) comes in
  // runs of rows: those rows are not held at all, and filling them is cheaper than blending them.
  enum class Use { Any, PlainCopy };
  // A texture of the sprite's art for drawing at about `width` x `height` pixels, mirrored by `flip`
  // (SDL_RendererFlip bits) so that it is drawn without flipping; none when the art cannot be read.
  Texture Get(const Sprite& sprite, int width, int height, int flip = 0, Use use = Use::Any);
  // Marks the end of a drawn frame; idle textures are judged in frames.
  void EndFrame();
  // Frees idle textures beyond `maxIdlePixels`, least recently drawn first, stopping once
  // `budgetNanoseconds` are spent (at least one is freed when any is due). Returns how many were freed.
  int Release(std::uint64_t budgetNanoseconds);
  std::size_t maxIdlePixels = kMaxIdlePixels;

  std::size_t TextureCount() const;
  // Pixels held by all its textures.
  std::size_t TexturePixels() const;
  // How many times art was read from its file and rasterised (for checking the size tolerance).
  std::uint64_t Rasterisations() const { return rasterisations_; }
  bool ExactSizes() const { return exactSizes_; }
  // The art file a texture of this cache was made from, with its size and the size of the raster it was
  // stretched from; none for a texture it does not hold. For programs that make the same textures
  // themselves (the benchmarks' peers).
  struct Origin {
    std::string file;
    int width = 0;
    int height = 0;
    int rasterWidth = 0;
    int rasterHeight = 0;
  };
  std::optional<Origin> OriginOf(const SDL_Texture* texture) const;
  // Told about each texture just before it is destroyed (caches derived from it forget it).
  std::function<void(SDL_Texture*)> onDestroy;
  // Told about each raster made from an art file (file, width, height), for the same programs.
  std::function<void(const std::string&, int, int)> onRasterise;

  // Not drawn for this many frames: idle.
  static constexpr std::uint64_t kIdleFrames = 120;
  static constexpr std::size_t kMaxIdlePixels = 512 * 1024;
  static constexpr std::size_t kMaxSizesPerArt = 6;
  static constexpr std::size_t kMaxKeptRasterPixels = 256 * 1024;
  // Rasters up to this size are held as they are; bigger kept ones only by their size.
  static constexpr std::size_t kMaxHeldRasterPixels = 16 * 1024;
  // Runs of rows are used when rows of one colour hold at least this many pixels and half the art.
  static constexpr std::size_t kMinFilledPixels = 32 * 1024;

 private:
  struct Entry {
    Texture tex;
    std::uint64_t lastUsed;
    int flip;
    std::unique_ptr<std::vector<RowRun>> runs;  // what `tex.runs` points to
    int rasterWidth = 0;                        // the raster it was made from; 0 for a mirrored copy
    int rasterHeight = 0;
  };
  // Rasters kept for stretching (software renderer only).
  struct Raster {
    SDL_Surface* surface;  // none where only its size is kept
    int width;
    int height;
    std::uint64_t lastUsed;
  };
  struct Source {
    SDL_Surface* surface;
    bool kept;
  };
  struct Art {
    std::vector<Entry> textures;
    std::vector<Raster> rasters;
  };
  SDL_Surface* Rasterise(const std::string& file, int width, int height);
  Source RasterFor(Art& art, const std::string& file, int width, int height);
  // The pixels of a raster kept by size only: read back from the texture of that size, or rasterised
  // again. The caller frees them.
  SDL_Surface* PixelsOf(const Art& art, const std::string& file, const Raster& raster);
  Texture MakeTexture(SDL_Surface* surface, int flip);
  // The surface's rows in runs, with a texture of the rows left over; none when too few rows are of one
  // colour to be worth it.
  std::unique_ptr<std::vector<RowRun>> MakeRuns(SDL_Surface* surface, int flip, Texture& tex);
  // A texture made from the art's file (through a raster kept for stretching, in software), into `made`.
  void FromArt(Art& art, const std::string& file, int width, int height, Use use, Entry& made);
  // `plain` mirrored by `flip`, drawn once into a texture of its own; none where the renderer cannot.
  Texture MirrorOf(const Texture& plain, int flip, std::unique_ptr<std::vector<RowRun>>& runs);
  // A target texture holding `plain` (`width` x `height`) mirrored by `flip`; none where the renderer
  // has no target textures.
  SDL_Texture* MirrorTexture(SDL_Texture* plain, int width, int height, int flip);
  void DropLeastRecent(Art& art);
  void Destroy(SDL_Texture* texture);

  SDL_Renderer* renderer_;
  bool exactSizes_ = false;
  std::map<std::string, Art> art_;
  std::set<std::string> failed_;
  std::uint64_t frame_ = 0;
  std::uint64_t rasterisations_ = 0;
  int collectorHandle_ = 0;
};

}  // namespace engine
