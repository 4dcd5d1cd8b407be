#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct SDL_Surface;

namespace engine {

// Rasters of SVG art kept on disk from one run to the next, so that a start-up reads the first frame's
// pixels instead of rasterising them again. A raster is named by a digest of the art file's content and
// its size: art that changes gets new rasters, and a missing or damaged one is simply made again. Off
// until a folder is set (tests and headless runs keep nothing).
class RasterCache {
 public:
  // The folder rasters are kept in; empty: none are.
  static void SetFolder(std::filesystem::path folder);
  // $XDG_CACHE_HOME/tolvane/rasters when that is an absolute path, else ~/.cache/tolvane/rasters; empty
  // without either.
  static std::filesystem::path DefaultFolder();
  // The raster of the art file with this content at `width` x `height` (ARGB8888) kept by an earlier run;
  // none when there is none or it does not read back whole. The caller frees it.
  static SDL_Surface* Load(const std::string& art, int width, int height);
  // Keeps the raster of the art file with this content (ARGB8888, its own size); a raster that cannot be
  // written is not kept. The folder holds at most kMaxBytes: the rasters written longest ago go first.
  static void Save(const std::string& art, const SDL_Surface& raster);

  static constexpr std::uintmax_t kMaxBytes = 64u * 1024u * 1024u;

 private:
  static void Trim();
  // The raster's file, or empty when no folder is set.
  static std::filesystem::path PathOf(const std::string& art, int width, int height);
};

}  // namespace engine
