/*
 * Turns laid-out text into textures and keeps them for later frames, in two levels. An entry holds
 * the white glyph surfaces of one layout, and its variants hold textures made from them in
 * particular colours, so a new colour needs no new text rendering. Get fills both levels on demand
 * and stamps what it uses with the current frame number. EndFrame advances that number, and
 * Release uses the stamps to drop idle entries, both from EndFrame and when the collector calls it
 * with a time budget.
 */
#include "engine/render/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#ifndef TOLVANE_FONT_FILE
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "engine/device/Collector.h"
#include "engine/device/Log.h"
#include "engine/render/TextMeasure.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

#ifndef TOLVANE_FONT_FILE
constexpr const char* kUsualFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Asks fontconfig for the closest match to a bold DejaVu Sans, which may be another font. The
// result is empty when fontconfig cannot start or yields no file.
std::string MatchFont() {
  std::string file;
  if (!FcInit()) return file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
  if (!pattern) return file;
  // Both substitutions must come before FcFontMatch, which expects a pattern already completed by
  // the configuration and the defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* path = nullptr;
    // The path belongs to `match`, so it is copied into `file` before the pattern is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}
#endif

// Left edge of a line within the text's width: a line of 60 in 100 starts at 20 when centred, at
// 40 when right-aligned and at 0 otherwise.
int AlignedX(TextAlign align, int lineWidth, int width) {
  if (align == TextAlign::Center) return (width - lineWidth) / 2;
  if (align == TextAlign::Right) return width - lineWidth;
  return 0;
}

}  // namespace

const std::string& TextCache::FontFile() {
#ifdef TOLVANE_FONT_FILE
  static const std::string file = TOLVANE_FONT_FILE;  // the one packaged with the program
#else
  // The font package's usual place first: asking fontconfig reads its whole configuration, about a
  // twentieth of a ten-minute headless run, for the same answer wherever that file is installed.
  static const std::string file = [] {
    std::error_code ec;
    if (std::filesystem::is_regular_file(kUsualFontFile, ec)) return std::string(kUsualFontFile);
    std::string matched = MatchFont();
    if (!matched.empty() && std::filesystem::is_regular_file(matched, ec)) return matched;
    // With no font found the usual path is still returned, so that opening it fails in Font and
    // the log names a file.
    return std::string(kUsualFontFile);
  }();
#endif
  return file;
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  if (TTF_Init() != 0) {
    Log::Error(std::string("Fonts unavailable: ") + TTF_GetError());
    // With this set Font opens nothing, and Get returns empty results instead of textures.
    fontFailed_ = true;
  }
  collectorHandle_ = Collector::Register([this](std::uint64_t budget) { Release(budget); });
}

TextCache::~TextCache() {
  // The registered callback captures `this`, so it is withdrawn before anything it could touch is
  // freed.
  Collector::Unregister(collectorHandle_);
  for (auto& [key, e] : entries_) Free(e);
  for (SharedFont* shared : {&plain_, &outlined_})
    if (shared->font) TTF_CloseFont(shared->font);
  if (!fontFailed_) TTF_Quit();
}

void TextCache::Free(Rendered& r) {
  for (SDL_Texture* t : {r.fill, r.outline, r.shadow})
    if (t) SDL_DestroyTexture(t);
  // Clearing the struct makes a second Free harmless and lets Get reuse the variant's slot.
  r = {};
}

void TextCache::Free(Entry& e) {
  for (Variant& v : e.variants) Free(v.rendered);
  e.variants.clear();
  // SDL_FreeSurface accepts null, which `outline` is for labels without one.
  SDL_FreeSurface(e.fill);
  SDL_FreeSurface(e.outline);
  e.fill = e.outline = nullptr;
}

// Two font handles are kept, one plain and one outlined, because changing a font's size or outline
// makes SDL_ttf discard its cached glyphs. Rendering a label's fill and outline in turn thus does
// not switch one handle back and forth. A failed opening is remembered and not tried again, though
// a handle already open goes on working.
TTF_Font* TextCache::Font(int pixelSize, int outline) {
  SharedFont& shared = outline > 0 ? outlined_ : plain_;
  if (!shared.font) {
    if (fontFailed_) return nullptr;
    shared.font = TTF_OpenFont(FontFile().c_str(), pixelSize);
    if (!shared.font) {
      Log::Error("Font " + FontFile() + " could not be opened: " + TTF_GetError());
      fontFailed_ = true;
      return nullptr;
    }
    shared.pixelSize = pixelSize;
  }
  if (shared.pixelSize != pixelSize && TTF_SetFontSize(shared.font, pixelSize) == 0) shared.pixelSize = pixelSize;
  if (shared.outline != outline) {
    TTF_SetFontOutline(shared.font, outline);
    shared.outline = outline;
  }
  // If the size could not be set, the font still has its former one; null is returned rather than
  // a font that would draw glyphs of the wrong size.
  return shared.pixelSize == pixelSize ? shared.font : nullptr;
}

// Fills an entry with white surfaces of the whole label, one for the fill and, if asked for, one
// for the outline. It fails only without a fill: when the outlined font is unavailable the label
// is rendered plain, with `o` at 0.
bool TextCache::Render(const Layout& layout, Entry& entry) {
  TTF_Font* font = Font(layout.pixelSize, 0);
  TTF_Font* outlineFont = layout.outline > 0 ? Font(layout.pixelSize, layout.outline) : nullptr;
  if (!font) return false;
  const int o = outlineFont ? layout.outline : 0;
  const TextMeasure::Block block = TextMeasure::Measure(font, layout, o);
  const std::vector<std::string>& lines = block.lines;
  const std::vector<int>& widths = block.widths;
  // The block includes the outline's margin on both sides; lines are aligned within the text's own
  // width, without it.
  const int width = block.width - 2 * o;
  const int advance = block.advance;
  entry.width = block.width;
  entry.height = block.height;
  const SDL_Color white{255, 255, 255, 255};
  // Draws all lines onto one canvas. Outlined glyphs come out larger by `o` on each side, so they
  // are shifted back by as much: with an outline of 2, a first line aligned left has its fill at
  // (2, 2) and its outline at (0, 0), and the strokes coincide.
  auto compose = [&](TTF_Font* f, int shift) -> SDL_Surface* {
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, entry.width, entry.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return nullptr;
    // Transparent white, so blending glyph edges onto it keeps them white.
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // SDL_ttf refuses empty text. The blank line still takes up its height, as positions come
      // from `i`.
      if (lines[i].empty()) continue;
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, lines[i].c_str(), white);
      if (!glyphs) continue;
      SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
      SDL_Rect at{o + AlignedX(layout.align, widths[i], width) + shift, o + static_cast<int>(i) * advance + shift, 0,
                  0};
      SDL_BlitSurface(glyphs, nullptr, canvas, &at);
      SDL_FreeSurface(glyphs);
    }
    return canvas;
  };
  entry.fill = compose(font, 0);
  if (outlineFont) entry.outline = compose(outlineFont, -o);
  return entry.fill != nullptr;
}

namespace {
// White glyphs in a colour: each channel times the colour's, over 255, as the renderer tints a texture.
SDL_Texture* Tinted(SDL_Renderer* renderer, const SDL_Surface* white, const TextCache::Colour& k) {
  // The tint is baked into the pixels here, so the texture needs no colour modulation when drawn.
  // Both surfaces are ARGB8888, which is why the channels can be taken apart with fixed shifts.
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, white->w, white->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  for (int y = 0; y < white->h; ++y) {
    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(white->pixels) + y * white->pitch);
    auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < white->w; ++x) {
      const Uint32 p = from[x];
      // `k` is in the order red, green, blue, alpha. A value of 255 leaves its channel as it was,
      // and division rounds down: alpha 128 with `k[3]` at 128 gives 64.
      to[x] = ((p >> 24) * k[3] / 255) << 24 | (((p >> 16) & 0xFF) * k[0] / 255) << 16 |
              (((p >> 8) & 0xFF) * k[1] / 255) << 8 | (p & 0xFF) * k[2] / 255;
    }
  }
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, out);
  SDL_FreeSurface(out);
  if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  return tex;
}
}  // namespace

TextCache::Rendered TextCache::Compose(const Entry& e, const Tint& tint) const {
  Rendered r{nullptr, nullptr, nullptr, e.width, e.height};
  r.fill = Tinted(renderer_, e.fill, tint.fill);
  if (e.outline) r.outline = Tinted(renderer_, e.outline, tint.outline);
  // The shadow is the outline's shape in another colour, so a label without an outline gets none,
  // and a fully transparent shadow costs no texture.
  if (e.outline && tint.shadow[3] > 0) r.shadow = Tinted(renderer_, e.outline, tint.shadow);
  return r;
}

int TextCache::OutlineFor(int pixelSize) {
  // Six per cent of the size, but at least one pixel: size 40 gives 2, and size 5 gives 1 although
  // it rounds to 0.
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelSize) * 0.06f)));
}

// Picks the size to render at, so that a label whose size changes from frame to frame is not
// rendered anew for each size. `label` serves only as an identity that ties its calls together;
// without one the drawn size is used.
int TextCache::RenderSize(const void* label, int pixelSize) {
  if (!label) return pixelSize;
  auto [it, fresh] = motions_.try_emplace(label);
  Motion& m = it->second;
  // Counts as a resize only if the label was last asked for in this frame or the one before, at
  // another size. Once the size holds still, the next call returns to an exact render.
  const bool resized = !fresh && m.frame + 1 >= frame_ && m.pixelSize != pixelSize;
  // Half as large again, rounded up and capped. Growing from 20 to 21 selects 32, which then
  // serves every size up to 32; at 33 it is too small and 50 is chosen. When shrinking, a render
  // above this bound is replaced by a smaller one.
  const int larger = std::min(kMaxPixelSize, (pixelSize * 3 + 1) / 2);
  if (!resized)
    m.renderSize = pixelSize;
  else if (m.renderSize < pixelSize || m.renderSize > larger)
    m.renderSize = larger;
  m.pixelSize = pixelSize;
  m.frame = frame_;
  return m.renderSize;
}

// The returned textures stay the cache's property and may be destroyed by a later Get or Release,
// so callers should ask again for each draw rather than keep them.
TextCache::Rendered TextCache::Get(const Layout& layout, const Tint& tint, const void* label) {
  if (layout.text.empty() || layout.pixelSize <= 0) return {};
  Layout clamped = layout;
  clamped.pixelSize = std::min(layout.pixelSize, kMaxPixelSize);
  const int drawnSize = clamped.pixelSize;
  const int renderSize = RenderSize(label, drawnSize);
  const bool scaled = renderSize != drawnSize;
  // A larger render keeps the label's box, so it is keyed by it, and wraps where the size it first
  // served would (a box as much wider).
  const int box = clamped.wrapWidth;
  if (scaled) {
    // For example, a box of 200 at drawn size 20 becomes 320 at render size 32, so lines break at
    // about the same words.
    clamped.wrapWidth = static_cast<int>(
        std::lround(static_cast<float>(box) * static_cast<float>(renderSize) / static_cast<float>(drawnSize)));
    clamped.pixelSize = renderSize;
    if (clamped.outline > 0) clamped.outline = OutlineFor(renderSize);
  }
  // Line spacing is keyed in whole hundredths, so 1.2 becomes 120 and spacings equal after
  // rounding share an entry. `scaled` keeps apart an ordinary render and a larger one with the
  // same size and box, since they wrap at different widths.
  const Key key{clamped.text,
                clamped.pixelSize,
                box,
                static_cast<int>(clamped.align),
                static_cast<int>(std::lround(clamped.lineSpacing * 100.0f)),
                clamped.outline,
                scaled};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    Entry entry;
    if (!Render(clamped, entry)) {
      // An outline surface may exist even though the fill failed. Nothing is stored, so the next
      // Get tries again.
      Free(entry);
      return {};
    }
    // Makes room before inserting, which keeps the map within kMaxEntries and cannot evict the new
    // entry.
    if (entries_.size() >= kMaxEntries) DropLeastRecent();
    it = entries_.emplace(key, std::move(entry)).first;
  }
  Entry& e = it->second;
  e.lastUsed = frame_;
  auto variant = std::find_if(e.variants.begin(), e.variants.end(), [&](const Variant& v) { return v.tint == tint; });
  if (variant == e.variants.end()) {
    if (e.variants.size() >= kMaxVariants) {
      // With all slots taken, the colours unused for longest give theirs up, and the slot is
      // refilled in place.
      variant = std::min_element(e.variants.begin(), e.variants.end(),
                                 [](const Variant& a, const Variant& b) { return a.lastUsed < b.lastUsed; });
      Free(variant->rendered);
    } else {
      variant = e.variants.emplace(e.variants.end());
    }
    variant->tint = tint;
    variant->rendered = Compose(e, tint);
    // A larger render is only ever drawn scaled down: filtered, its strokes stay smooth.
    if (scaled)
      for (SDL_Texture* t : {variant->rendered.fill, variant->rendered.outline, variant->rendered.shadow})
        if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  variant->lastUsed = frame_;
  if (!variant->rendered.fill) return {};
  // Works on a copy, because the stored size must stay that of the texture. A label 160 wide
  // rendered at 32 and drawn at 20 is reported as 100 wide, and never as less than 1.
  Rendered drawn = variant->rendered;
  if (scaled) {
    const float shrink = static_cast<float>(drawnSize) / static_cast<float>(renderSize);
    drawn.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(drawn.width) * shrink)));
    drawn.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(drawn.height) * shrink)));
  }
  return drawn;
}

// Finds the layout behind a texture by searching all entries and variants. The layout is rebuilt
// from the key, so its pixel size is the rendered one, which for a scaled entry exceeds the drawn
// one, and its line spacing is rounded to hundredths.
std::optional<TextCache::Origin> TextCache::OriginOf(const SDL_Texture* texture) const {
  for (const auto& [key, entry] : entries_)
    for (const Variant& v : entry.variants) {
      const Rendered& r = v.rendered;
      if (texture != r.fill && texture != r.outline && texture != r.shadow) continue;
      Origin origin;
      origin.layout.text = std::get<0>(key);
      origin.layout.pixelSize = std::get<1>(key);
      origin.layout.align = static_cast<TextAlign>(std::get<3>(key));
      origin.layout.lineSpacing = static_cast<float>(std::get<4>(key)) / 100.0f;
      origin.layout.outline = std::get<5>(key);
      origin.scaled = std::get<6>(key);
      // The label's box: a larger render wrapped in one as much wider (see Get).
      origin.layout.wrapWidth = std::get<2>(key);
      // True for shadows as well, since they are made from the outline's surface.
      origin.outline = texture != r.fill;
      return origin;
    }
  return std::nullopt;
}

namespace {
std::size_t PixelsOf(const TextCache::Rendered& r) {
  const std::size_t each = static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
  return each * ((r.fill ? 1u : 0u) + (r.outline ? 1u : 0u) + (r.shadow ? 1u : 0u));
}
}  // namespace

std::size_t TextCache::EntryPixels(const Entry& e) {
  // Counts the white surfaces along with the textures: an outlined label of 100 x 20 with one
  // variant of fill, outline and shadow comes to 2 + 3 times 2000, or 10000 pixels.
  std::size_t n = static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * (e.outline ? 2u : 1u);
  for (const Variant& v : e.variants) n += PixelsOf(v.rendered);
  return n;
}

std::size_t TextCache::Pixels() const {
  std::size_t n = 0;
  for (const auto& [key, e] : entries_) n += EntryPixels(e);
  return n;
}

void TextCache::DropLeastRecent() {
  // The map must not be empty here, as the result is dereferenced; Get calls this only when the
  // cache is full.
  auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                 [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
  Free(oldest->second);
  entries_.erase(oldest);
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  // The largest possible budget, in effect no time limit.
  Release(~std::uint64_t{0});
  // Forgets labels not asked for in the last frame. RenderSize would treat them as not resizing
  // anyway, so their next size is the same with or without the record.
  std::erase_if(motions_, [&](const auto& m) { return m.second.frame + 1 < frame_; });
}

// Frees idle entries, longest unused first, until their pixels fit within maxIdlePixels or the
// time is used up, and returns how many went. Entries used within the last kIdleFrames frames are
// left alone, however large.
int TextCache::Release(std::uint64_t budgetNanoseconds) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::map<Key, Entry>::iterator> idle;
  std::size_t idlePixels = 0;
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (frame_ - it->second.lastUsed >= kIdleFrames) {
      idle.push_back(it);
      idlePixels += EntryPixels(it->second);
    }
  std::sort(idle.begin(), idle.end(),
            [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; });
  int freed = 0;
  for (auto it : idle) {
    if (idlePixels <= maxIdlePixels) break;
    // Must come before Free, which clears the variants and the outline that the count is based on.
    idlePixels -= EntryPixels(it->second);
    Free(it->second);
    // Erasing from a map leaves iterators to other elements valid, so the rest of `idle` can still
    // be used.
    entries_.erase(it);
    ++freed;
    const auto spent = std::chrono::steady_clock::now() - start;
    // Checked after each freed entry, so even a budget of 0 frees one when the idle entries are
    // over the limit.
    if (static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count()) >=
        budgetNanoseconds)
      break;
  }
  return freed;
}

}  // namespace engine
