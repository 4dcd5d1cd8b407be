/*
 * Turns art files into textures at the sizes they are drawn at, and frees them once they are idle
 * and too many. A request first looks for a fitting texture of its file; failing that, a flipped
 * one is mirrored from the plain one, and a plain one is made from a raster. On a software
 * renderer textures match the drawn size to a pixel and may be split into runs of rows; elsewhere
 * a near size will do. Uses are stamped with the frame counter, so idleness depends on EndFrame
 * being called once a frame.
 */
#include "engine/render/TextureCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "engine/device/Collector.h"
#include "engine/device/Log.h"
#include "engine/device/TerminalText.h"
#include "engine/render/PlainCopy.h"
#include "engine/render/RasterCache.h"
#include "engine/render/Sprite.h"
#include "engine/store/FileReader.h"

namespace engine {

namespace {

constexpr int kMaxSide = 4096;
constexpr float kGrowTolerance = 1.25f;

bool IsSvg(const std::string& file) { return file.ends_with(".svg"); }

// Works both ways, so neither size may exceed the other by more than a quarter: 100 and 125 match,
// 100 and 126 do not.
bool WithinTolerance(int have, int want) {
  return static_cast<float>(have) <= static_cast<float>(want) * kGrowTolerance &&
         static_cast<float>(want) <= static_cast<float>(have) * kGrowTolerance;
}

// One pixel of slack lets sizes that differ by rounding share a texture.
bool Exact(int w, int h, int width, int height) { return std::abs(w - width) <= 1 && std::abs(h - height) <= 1; }

// Reads 32-bit pixels with alpha in the top byte, so surfaces go through ToArgb first.
bool Opaque(const SDL_Surface& s) {
  for (int y = 0; y < s.h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
    for (int x = 0; x < s.w; ++x)
      if ((row[x] >> 24) != 0xFF) return false;
  }
  return true;
}

// One pixel format for all art and targets keeps the software renderer on its same-format blitters.
SDL_Surface* ToArgb(SDL_Surface* surface) {
  // Takes over the surface it is given: the caller keeps only the result, which is null when the
  // conversion failed.
  if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  return converted;
}

// The source stays the caller's to free, and so does the result; null when it could not be made.
SDL_Surface* Stretch(SDL_Surface* source, int width, int height) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (out && SDL_SoftStretchLinear(source, nullptr, out, nullptr) != 0) {
    SDL_FreeSurface(out);
    return nullptr;
  }
  return out;
}

// A mirrored copy of a 32-bit surface: rows reversed for a vertical flip, pixels within rows for a
// horizontal one.
SDL_Surface* Mirrored(const SDL_Surface* source, int flip) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, source->w, source->h, 32, source->format->format);
  if (!out) return nullptr;
  // Rows are located through each surface's own pitch, since a row may take more bytes than its
  // pixels need.
  for (int y = 0; y < source->h; ++y) {
    const int fromY = (flip & SDL_FLIP_VERTICAL) ? source->h - 1 - y : y;
    const auto* from =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) + fromY * source->pitch);
    auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    if (flip & SDL_FLIP_HORIZONTAL)
      std::reverse_copy(from, from + source->w, to);
    else
      std::copy(from, from + source->w, to);
  }
  return out;
}

// A stamp is never later than the current frame, so the unsigned difference cannot wrap. With 120
// idle frames, something last used in frame 100 is idle from frame 220.
bool Idle(std::uint64_t now, std::uint64_t lastUsed, std::uint64_t idleFrames) { return now - lastUsed >= idleFrames; }

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  // When the renderer cannot be queried it counts as not software, and near sizes are accepted.
  exactSizes_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  collectorHandle_ = Collector::Register([this](std::uint64_t budget) { Release(budget); });
}

TextureCache::~TextureCache() {
  // Unregistered first, so that the collector cannot call Release on a cache being taken apart.
  Collector::Unregister(collectorHandle_);
  for (auto& [file, art] : art_) {
    for (Entry& e : art.textures)
      if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    for (Raster& r : art.rasters) SDL_FreeSurface(r.surface);
  }
}

// The caller owns the surface returned; null after a failure, which is logged here. SVG art comes
// out at the size asked for, other art at its own size, whatever `width` and `height` say.
SDL_Surface* TextureCache::Rasterise(const std::string& file, int width, int height) {
  const FileReader::Result read = FileReader::Read(file, FileReader::kAssetCap);
  if (read.outcome != FileReader::Outcome::Read) {
    Log::Error("Art could not be read: " + Printable(file, 300) + ": " + (read.why.empty() ? "missing" : read.why));
    return nullptr;
  }
  // The stored raster is looked up by the file's content, not its name, so edited art is drawn
  // afresh. A hit is reported to `onRasterise` but not counted in `rasterisations_`.
  if (IsSvg(file))
    if (SDL_Surface* kept = RasterCache::Load(read.text, width, height)) {
      if (onRasterise) onRasterise(file, kept->w, kept->h);
      return kept;
    }
  SDL_Surface* surface = nullptr;
  // The stream reads straight from `read.text`, which has to outlive it. Neither loader closes the
  // stream here (the 0 tells IMG_Load_RW not to), so it is closed once for both.
  if (SDL_RWops* rw = SDL_RWFromConstMem(read.text.data(), static_cast<int>(read.text.size()))) {
    surface = IsSvg(file) ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
  }
  if (!surface) {
    Log::Error("Art could not be drawn: " + Printable(file, 300) + ": " + IMG_GetError());
    return nullptr;
  }
  ++rasterisations_;
  surface = ToArgb(surface);
  // The SVG loader keeps the art's aspect; art drawn stretched gets a stretched raster.
  if (surface && IsSvg(file) && (surface->w != width || surface->h != height)) {
    SDL_Surface* stretched = Stretch(surface, width, height);
    SDL_FreeSurface(surface);
    surface = stretched;
  }
  // Saved after stretching, so a later load gets the requested size without further work.
  if (surface && IsSvg(file)) RasterCache::Save(read.text, *surface);
  if (surface && onRasterise) onRasterise(file, surface->w, surface->h);
  return surface;
}

SDL_Texture* TextureCache::MirrorTexture(SDL_Texture* plain, int width, int height, int flip) {
  // Null sends the caller back to the art itself for a flipped texture.
  if (!SDL_RenderTargetSupported(renderer_)) return nullptr;
  SDL_Texture* out = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!out) return nullptr;
  // Row by row: a vertical flip is then only a choice of rows, copied plainly, and a horizontal one
  // flips a single row at a time. The software renderer flips through temporary copies of what it is
  // given (four of them), which for a whole sea strip would briefly need 14 MB.
  const bool ok = PlainCopy::Draw(renderer_, plain, out, [&] {
    const bool turnRows = (flip & SDL_FLIP_HORIZONTAL) != 0;
    for (int y = 0; y < height; ++y) {
      const SDL_Rect from{0, y, width, 1};
      const SDL_Rect to{0, (flip & SDL_FLIP_VERTICAL) ? height - 1 - y : y, width, 1};
      if ((turnRows ? SDL_RenderCopyEx(renderer_, plain, &from, &to, 0.0, nullptr, SDL_FLIP_HORIZONTAL)
                    : SDL_RenderCopy(renderer_, plain, &from, &to)) != 0)
        return false;
    }
    return true;
  });
  if (!ok) {
    SDL_DestroyTexture(out);
    return nullptr;
  }
  // A new texture has its own default blend mode; the mirror must blend as the plain one does.
  SDL_BlendMode blend{};
  SDL_GetTextureBlendMode(plain, &blend);
  SDL_SetTextureBlendMode(out, blend);
  return out;
}

// Runs of rows mirror with their art: upside down, the last run comes first and the texture's rows are
// reversed too; rows of one colour read the same either way round.
TextureCache::Texture TextureCache::MirrorOf(const Texture& plain, int flip,
                                             std::unique_ptr<std::vector<RowRun>>& runs) {
  // The copy still points at the plain art's texture and runs. Both are replaced below, because
  // the plain entry can be dropped while the mirrored one lives on.
  Texture tex = plain;
  if (plain.texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(plain.texture, nullptr, nullptr, &w, &h);
    tex.texture = MirrorTexture(plain.texture, w, h, flip);
    if (!tex.texture) return {};
  }
  if (plain.runs) {
    runs = std::make_unique<std::vector<RowRun>>(*plain.runs);
    if (flip & SDL_FLIP_VERTICAL) {
      // The rows held in the texture, which are fewer than the art's height when some runs are
      // plain colour.
      int textureRows = 0;
      for (const RowRun& r : *runs)
        if (r.textureY >= 0) textureRows += r.rows;
      std::reverse(runs->begin(), runs->end());
      // Take art 10 high with texture runs at y 0 (2 rows, textureY 0) and y 7 (3 rows, textureY
      // 2), so 5 texture rows. The last run moves to y 10 - 7 - 3 = 0 and textureY 5 - 2 - 3 = 0,
      // the first to y 8 and textureY 3.
      for (RowRun& r : *runs) {
        r.y = plain.height - r.y - r.rows;
        if (r.textureY >= 0) r.textureY = textureRows - r.textureY - r.rows;
      }
    }
    tex.runs = runs.get();
  }
  return tex;
}

// The surface passed in stays the caller's; only the mirrored copy made here is freed.
TextureCache::Texture TextureCache::MakeTexture(SDL_Surface* surface, int flip) {
  SDL_Surface* mirrored = flip ? Mirrored(surface, flip) : nullptr;
  if (mirrored) surface = mirrored;
  Texture tex{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h, Opaque(*surface)};
  SDL_FreeSurface(mirrored);
  if (tex.texture) SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
  return tex;
}

namespace {
// A row drawn as one colour: every pixel the same opaque colour, or every pixel fully transparent.
std::optional<Uint32> RowColour(const Uint32* row, int width) {
  // Clear pixels may differ in their colour bits, which do not show, so only alpha is compared and
  // the row counts as 0.
  if ((row[0] >> 24) == 0) {
    for (int x = 1; x < width; ++x)
      if ((row[x] >> 24) != 0) return std::nullopt;
    return 0u;
  }
  // Translucent rows stay in the texture even when they are one colour.
  if ((row[0] >> 24) != 0xFF) return std::nullopt;
  for (int x = 1; x < width; ++x)
    if (row[x] != row[0]) return std::nullopt;
  return row[0];
}
}  // namespace

// Splits the art into runs of rows: those of one colour need no texture, the others are packed
// without gaps into a shorter one. Null when that does not pay, and the caller then makes a whole
// texture. The runs belong to the caller, and `tex` points at them.
std::unique_ptr<std::vector<TextureCache::RowRun>> TextureCache::MakeRuns(SDL_Surface* surface, int flip,
                                                                          Texture& tex) {
  // Opaque art is copied without blending, as fast as filling: runs would only add a call each.
  if (Opaque(*surface)) return nullptr;
  SDL_Surface* mirrored = flip ? Mirrored(surface, flip) : nullptr;
  if (mirrored) surface = mirrored;
  auto row = [surface](int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
  };
  auto runs = std::make_unique<std::vector<RowRun>>();
  int textureRows = 0;
  std::size_t filled = 0;
  for (int y = 0; y < surface->h; ++y) {
    const std::optional<Uint32> colour = RowColour(row(y), surface->w);
    RowRun* last = runs->empty() ? nullptr : &runs->back();
    if (colour) {
      filled += static_cast<std::size_t>(surface->w);
      // A negative textureY marks a run of one colour. Neighbouring rows join it only if their
      // colour is the same.
      if (last && last->textureY < 0 && last->argb == *colour)
        ++last->rows;
      else
        runs->push_back({y, 1, -1, *colour});
    } else {
      // Rows with mixed pixels join whatever their content, since their places in the texture
      // follow on from each other.
      if (last && last->textureY >= 0)
        ++last->rows;
      else
        runs->push_back({y, 1, textureRows, 0});
      ++textureRows;
    }
  }
  const std::size_t pixels = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h);
  // At least half the art must be plain rows: of 100 x 100 pixels, 60 such rows fill 6000 and
  // pass, 40 fill 4000 and do not. Small savings are turned down by the fixed minimum as well.
  if (filled < kMinFilledPixels || filled * 2 < pixels) {
    SDL_FreeSurface(mirrored);
    return nullptr;
  }
  tex = {nullptr, surface->w, surface->h, false};
  // Art made of plain rows alone keeps a null texture, and its runs are all there is to draw.
  if (textureRows > 0) {
    SDL_Surface* rest = SDL_CreateRGBSurfaceWithFormat(0, surface->w, textureRows, 32, SDL_PIXELFORMAT_ARGB8888);
    if (rest) {
      for (const RowRun& r : *runs)
        for (int i = 0; r.textureY >= 0 && i < r.rows; ++i)
          std::copy_n(row(r.y + i), surface->w,
                      reinterpret_cast<Uint32*>(static_cast<Uint8*>(rest->pixels) + (r.textureY + i) * rest->pitch));
      tex.texture = SDL_CreateTextureFromSurface(renderer_, rest);
      // If the remaining rows are all opaque they can be copied without blending.
      if (tex.texture) SDL_SetTextureBlendMode(tex.texture, Opaque(*rest) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_FreeSurface(rest);
    }
    // Runs without their texture would leave rows undrawn, so they are given up and the caller
    // falls back to a whole texture.
    if (!tex.texture) runs.reset();
  }
  SDL_FreeSurface(mirrored);
  if (runs) tex.runs = runs.get();
  return runs;
}

// The raster to stretch from: one within tolerance (any for PNG art), or a new one at this size. Big
// rasters are not kept (`kept` false: the caller frees it): big art is rarely drawn at changing sizes.
// Small ones are held as they are; those in between only by size: the texture made at that size has
// the same pixels, read back when a new size is needed.
TextureCache::Source TextureCache::RasterFor(Art& art, const std::string& file, int width, int height) {
  for (Raster& r : art.rasters)
    if (!IsSvg(file) || (WithinTolerance(r.width, width) && WithinTolerance(r.height, height))) {
      r.lastUsed = frame_;
      // A raster remembered only by its size has to be fetched again, and that copy is the
      // caller's to free.
      if (r.surface) return {r.surface, true};
      return {PixelsOf(art, file, r), false};
    }
  SDL_Surface* surface = Rasterise(file, width, height);
  if (!surface) return {nullptr, false};
  const std::size_t pixels = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h);
  if (pixels > kMaxKeptRasterPixels) return {surface, false};
  // Without render targets the pixels could not be read back from a texture, so the raster is held
  // even when it is larger.
  const bool held = pixels <= kMaxHeldRasterPixels || !SDL_RenderTargetSupported(renderer_);
  art.rasters.push_back({held ? surface : nullptr, surface->w, surface->h, frame_});
  return {surface, held};
}

SDL_Surface* TextureCache::PixelsOf(const Art& art, const std::string& file, const Raster& raster) {
  // Only an unflipped, whole texture of exactly the raster's size has the same pixels.
  for (const Entry& e : art.textures)
    if (e.flip == 0 && !e.runs && e.tex.width == raster.width && e.tex.height == raster.height)
      if (SDL_Surface* pixels = PlainCopy::ReadBack(renderer_, e.tex.texture, raster.width, raster.height))
        return pixels;
  return Rasterise(file, raster.width, raster.height);  // that texture is gone: the same raster again
}

void TextureCache::FromArt(Art& art, const std::string& file, int width, int height, Use use, Entry& made) {
  // Near sizes are accepted here, so new ones are rare and no raster is kept to stretch from.
  if (!exactSizes_) {
    SDL_Surface* surface = Rasterise(file, width, height);
    if (surface) {
      made.tex = MakeTexture(surface, made.flip);
      made.rasterWidth = surface->w;
      made.rasterHeight = surface->h;
    }
    SDL_FreeSurface(surface);
  } else if (const Source source = RasterFor(art, file, width, height); source.surface) {
    SDL_Surface* raster = source.surface;
    made.rasterWidth = raster->w;
    made.rasterHeight = raster->h;
    // A raster that already fits is used directly; `sized` is then the same surface, which the
    // checks below keep from being freed twice.
    SDL_Surface* sized = Exact(raster->w, raster->h, width, height) ? raster : Stretch(raster, width, height);
    if (sized) {
      if (use == Use::PlainCopy) made.runs = MakeRuns(sized, made.flip, made.tex);
      if (!made.runs) made.tex = MakeTexture(sized, made.flip);
      if (sized != raster) SDL_FreeSurface(sized);
    }
    // A kept raster belongs to `art.rasters` and must not be freed here.
    if (!source.kept) SDL_FreeSurface(raster);
  }
}

TextureCache::Texture TextureCache::Get(const Sprite& sprite, int width, int height, int flip, Use use) {
  const std::string& file = sprite.File();
  width = std::clamp(width, 1, kMaxSide);
  height = std::clamp(height, 1, kMaxSide);
  // The nested call for the plain texture uses the same key, so this reference stays good, though
  // `art.textures` may grow.
  Art& art = art_[file];
  const bool svg = IsSvg(file);
  // Plain copies can use any texture of the right size; other draws need the art whole.
  if (!exactSizes_) use = Use::Any;
  for (Entry& e : art.textures) {
    if (e.flip != flip || (use == Use::Any && e.runs)) continue;
    // Art other than SVG has one size of its own, so when exact sizes are not needed any texture
    // of it fits.
    const bool fits = exactSizes_
                          ? Exact(e.tex.width, e.tex.height, width, height)
                          : !svg || (WithinTolerance(e.tex.width, width) && WithinTolerance(e.tex.height, height));
    if (fits) {
      e.lastUsed = frame_;
      return e.tex;
    }
  }
  // Checked after the search, so textures made earlier are still handed out when another size of
  // the file failed.
  if (failed_.count(file)) return {};
  Entry made{{}, frame_, flip, nullptr};
  // A mirrored texture is made from the plain one, which is usually drawn too: no second raster.
  if (flip)
    if (const Texture plain = Get(sprite, width, height, 0, use); plain.Drawable())
      made.tex = MirrorOf(plain, flip, made.runs);
  // Reached for plain textures, and for flipped ones that could not be mirrored.
  if (!made.tex.Drawable()) FromArt(art, file, width, height, use, made);
  if (!made.tex.Drawable()) {
    // Remembered so that broken art is not read and logged again at every draw.
    failed_.insert(file);
    return {};
  }
  // Room is made before adding, so the new texture cannot be the one dropped.
  if (exactSizes_ && art.textures.size() >= kMaxSizesPerArt) DropLeastRecent(art);
  // Moving the entry leaves its runs where they are on the heap, so the pointer in `tex` stays
  // good until the entry goes.
  art.textures.push_back(std::move(made));
  return art.textures.back().tex;
}

void TextureCache::DropLeastRecent(Art& art) {
  auto oldest = std::min_element(art.textures.begin(), art.textures.end(),
                                 [](const Entry& a, const Entry& b) { return a.lastUsed < b.lastUsed; });
  Destroy(oldest->tex.texture);
  art.textures.erase(oldest);
}

void TextureCache::Destroy(SDL_Texture* texture) {
  if (!texture) return;  // art made of rows of one colour only
  // Told before the texture is destroyed, while the pointer is still valid.
  if (onDestroy) onDestroy(texture);
  SDL_DestroyTexture(texture);
}

void TextureCache::EndFrame() {
  ++frame_;
  // The largest possible budget: this check frees all that is due, with no time limit.
  if (frame_ % 60 == 0) Release(~std::uint64_t{0});
}

namespace {
std::size_t TexturePixelsOf(SDL_Texture* texture) {
  int w = 0, h = 0;
  if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return 0;
  return static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
}
}  // namespace

// Picks idle textures oldest first until the rest fit in `maxIdlePixels` or the time is up, then
// clears out their entries, stale rasters and empty art. Returns how many entries went.
int TextureCache::Release(std::uint64_t budgetNanoseconds) {
  const auto start = std::chrono::steady_clock::now();
  auto spent = [&] {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
  };
  struct IdleEntry {
    std::uint64_t lastUsed;
    std::size_t pixels;
    const Entry* entry;
  };
  std::vector<IdleEntry> idle;
  std::size_t idlePixels = 0;
  for (const auto& [file, art] : art_)
    for (const Entry& e : art.textures)
      if (Idle(frame_, e.lastUsed, kIdleFrames)) {
        // Art made of plain rows alone counts as 0 pixels.
        idle.push_back({e.lastUsed, TexturePixelsOf(e.tex.texture), &e});
        idlePixels += idle.back().pixels;
      }
  std::sort(idle.begin(), idle.end(), [](const IdleEntry& a, const IdleEntry& b) { return a.lastUsed < b.lastUsed; });
  // Entries are only marked in the loop below; erasing them there could move others that `idle`
  // still points to.
  std::set<const Entry*> freed;
  for (const IdleEntry& i : idle) {
    // The budget counts only once something was freed, so even a budget of 0 makes progress.
    if (idlePixels <= maxIdlePixels || (!freed.empty() && spent() >= budgetNanoseconds)) break;
    Destroy(i.entry->tex.texture);
    freed.insert(i.entry);
    idlePixels -= i.pixels;
  }
  for (auto it = art_.begin(); it != art_.end();) {
    Art& art = it->second;
    std::erase_if(art.textures, [&](const Entry& e) { return freed.contains(&e); });
    // A raster only serves textures still around, of sizes drawn lately.
    std::erase_if(art.rasters, [&](const Raster& r) {
      const bool drop = art.textures.empty() || Idle(frame_, r.lastUsed, kIdleFrames * 4);
      if (drop) SDL_FreeSurface(r.surface);
      return drop;
    });
    // Files that failed to load leave empty art behind, which goes here too.
    it = art.textures.empty() && art.rasters.empty() ? art_.erase(it) : std::next(it);
  }
  return static_cast<int>(freed.size());
}

// Mirrored textures and those holding only part of the rows are passed over, since neither shows
// the art as it is.
std::optional<TextureCache::Origin> TextureCache::OriginOf(const SDL_Texture* texture) const {
  for (const auto& [file, art] : art_)
    for (const Entry& e : art.textures)
      if (e.tex.texture == texture && e.flip == 0 && !e.runs)
        return Origin{file, e.tex.width, e.tex.height, e.rasterWidth, e.rasterHeight};
  return std::nullopt;
}

std::size_t TextureCache::TextureCount() const {
  std::size_t n = 0;
  for (const auto& [file, art] : art_) n += art.textures.size();
  return n;
}

// Counts textures only; rasters held in memory are left out.
std::size_t TextureCache::TexturePixels() const {
  std::size_t n = 0;
  for (const auto& [file, art] : art_)
    for (const Entry& e : art.textures) n += TexturePixelsOf(e.tex.texture);
  return n;
}

}  // namespace engine
