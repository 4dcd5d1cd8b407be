/*
 * Checks that rasters saved to a folder come back only for the same art content and size, and that
 * a texture cache uses them in place of rasterising. The folder is a static setting, so the
 * fixture points it at a temporary place before each test and clears it afterwards.
 */
#include "engine/render/RasterCache.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/TemporaryFolder.h"
#include "engine/render/Sprite.h"
#include "engine/render/TestArt.h"
#include "engine/render/TextureCache.h"

namespace {

namespace fs = std::filesystem;

// A software renderer over a small surface, and the raster folder set to a folder of this test's own.
class RasterCacheTest : public ::testing::Test {
 protected:
  RasterCacheTest() {
    art.Square("T/red", "#ff0000", 40);
    engine::RasterCache::SetFolder(folder.Path() / "rasters");
  }
  // Runs before the members are destroyed, so the setting is cleared while the temporary folder
  // object still exists.
  ~RasterCacheTest() override { engine::RasterCache::SetFolder({}); }

  std::string File() const { return (art.Root() / "T/red.svg").string(); }
  static constexpr const char* kArt = "<svg>the content of an art file</svg>";
  // The caller owns the surface and must free it. In ARGB8888 the colour given is the pixel value
  // itself.
  static SDL_Surface* Square(Uint32 argb, int side) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    return s;
  }
  // Call it after a save: iterating a folder that does not exist throws.
  fs::path OnlyRaster() const {
    fs::path found;
    for (const auto& e : fs::directory_iterator(folder.Path() / "rasters")) found = e.path();
    return found;
  }

  TestArt art;
  app::TemporaryFolder folder{"raster-cache"};
};

TEST_F(RasterCacheTest, ARasterReadsBackAsSavedAtItsOwnSizeOnly) {
  SDL_Surface* red = Square(0xFFFF0000, 12);
  engine::RasterCache::Save(kArt, *red);
  SDL_Surface* back = engine::RasterCache::Load(kArt, 12, 12);
  ASSERT_NE(back, nullptr);
  // Row 6, column 5, with 12 pixels to a row.
  EXPECT_EQ(static_cast<Uint32*>(back->pixels)[12 * 6 + 5], 0xFFFF0000u);
  EXPECT_EQ(engine::RasterCache::Load(kArt, 12, 13), nullptr) << "another size";
  EXPECT_EQ(engine::RasterCache::Load(std::string(kArt) + " ", 12, 12), nullptr) << "changed art";
  SDL_FreeSurface(back);
  SDL_FreeSurface(red);
}

TEST_F(RasterCacheTest, ADamagedRasterIsNotRead) {
  SDL_Surface* red = Square(0xFFFF0000, 12);
  engine::RasterCache::Save(kArt, *red);
  SDL_FreeSurface(red);
  const fs::path raster = OnlyRaster();
  const auto whole = fs::file_size(raster);
  // One byte short, one byte too long, and a mere stub; each must be refused.
  for (const auto size : {whole - 1, whole + 1, std::uintmax_t{4}}) {
    fs::resize_file(raster, size);
    EXPECT_EQ(engine::RasterCache::Load(kArt, 12, 12), nullptr) << size << " bytes of " << whole;
  }
}

TEST_F(RasterCacheTest, WithoutAFolderNothingIsKept) {
  engine::RasterCache::SetFolder({});
  SDL_Surface* red = Square(0xFFFF0000, 12);
  engine::RasterCache::Save(kArt, *red);
  SDL_FreeSurface(red);
  EXPECT_EQ(engine::RasterCache::Load(kArt, 12, 12), nullptr);
  // Setting the folder in the fixture does not create it either.
  EXPECT_FALSE(fs::exists(folder.Path() / "rasters"));
}

// A later run (another texture cache) draws the same pixels without rasterising the art again.
TEST_F(RasterCacheTest, TheNextRunReadsTheRastersInsteadOfRasterising) {
  auto pixelsOf = [&](std::uint64_t& rasterisations) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    Uint32 centre = 0;
    {
      // The inner scope ends the cache before its renderer is destroyed.
      engine::TextureCache cache(renderer);
      const engine::Sprite sprite("T/red", File(), 40, 40);
      const auto tex = cache.Get(sprite, 33, 21);
      // Null rectangles stretch the 33 x 21 texture over the whole target, so the centre pixel is
      // covered.
      SDL_RenderCopy(renderer, tex.texture, nullptr, nullptr);
      // Presenting flushes the queued drawing into the surface before the pixel is read.
      SDL_RenderPresent(renderer);
      centre = static_cast<Uint32*>(target->pixels)[64 * 32 + 32];
      rasterisations = cache.Rasterisations();
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    return centre;
  };
  std::uint64_t first = 0, second = 0;
  // The first run fills the folder that the second one reads, so their order matters.
  const Uint32 made = pixelsOf(first);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(pixelsOf(second), made);
  EXPECT_EQ(second, 0u);
  EXPECT_EQ((made & 0xFFFFFF), 0xFF0000u);
}

}  // namespace
