#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextAlign;

// Rendered labels for one renderer, in DejaVu Sans Bold. A label's glyphs are rendered once per content,
// pixel size, wrap width, alignment, line spacing and outline, and composed from them in the colours it
// is drawn in: a texture already in its final colour and alpha takes the renderer's plain blending path,
// much cheaper in software than tinting it at every draw. A label recolours (a fade: at each alpha step
// shown) without rendering its glyphs again. Labels nothing drew for a while are idle: they are kept
// while the idle ones hold at most `maxIdlePixels`, since labels come back (a combo's pop-up, the same
// score), and beyond that the least recently drawn go, at the collector step or the cache's own check
// once a second.
class TextCache {
 public:
  explicit TextCache(SDL_Renderer* renderer);
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache();

  struct Layout {
    std::string text;
    int pixelSize = 0;
    int wrapWidth = 0;  // pixels; 0: no wrapping
    TextAlign align;
    float lineSpacing = 1.0f;
    int outline = 0;  // pixels
  };
  using Colour = std::array<std::uint8_t, 4>;  // red, green, blue, alpha
  // The colours a label is drawn in: its fill, its outline and the outline's shadow (alpha 0: none).
  struct Tint {
    Colour fill{255, 255, 255, 255};
    Colour outline{};
    Colour shadow{};
    bool operator==(const Tint&) const = default;
  };
  struct Rendered {
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;  // same size as fill, when asked for
    SDL_Texture* shadow = nullptr;   // the outline in the shadow's colour, when it shows
    int width = 0;
    int height = 0;
  };
  // The rendered label in these colours, each texture to be drawn untinted, at the size `width` and
  // `height` say (its textures may be larger); none for empty text or when no font could be opened.
  // `label` names the drawn label, so that one whose size animates renders a few sizes, not one a
  // frame: see RenderSize.
  Rendered Get(const Layout& layout, const Tint& tint, const void* label = nullptr);
  void EndFrame();
  // Frees idle labels beyond `maxIdlePixels`, least recently drawn first, within the time budget (at least
  // one when any is due).
  int Release(std::uint64_t budgetNanoseconds);
  std::size_t maxIdlePixels = kMaxIdlePixels;
  std::size_t Count() const { return entries_.size(); }
  // Pixels held by its rendered glyphs and composed textures.
  std::size_t Pixels() const;
  // What a texture this cache made shows: its layout as rendered, whether it is the outline (or its
  // shadow) rather than the fill, and whether it is a larger render drawn scaled down. For tools that
  // replay the drawn labels; a walk over every label.
  struct Origin {
    Layout layout;
    bool outline = false;
    bool scaled = false;
  };
  std::optional<Origin> OriginOf(const SDL_Texture* texture) const;

  // The font file: DejaVu Sans Bold through fontconfig, else the usual Debian path; in builds that
  // package their own font (the browser), that one.
  static const std::string& FontFile();
  // The outline of an outlined label at this pixel size.
  static int OutlineFor(int pixelSize);

  // Not drawn for this many frames: idle.
  static constexpr std::uint64_t kIdleFrames = 120;
  static constexpr std::size_t kMaxIdlePixels = 256 * 1024;
  // Labels named by no caller make a texture at every size they are drawn at; beyond this many the least
  // recently drawn go.
  static constexpr std::size_t kMaxEntries = 160;
  // Larger labels are drawn at this size.
  static constexpr int kMaxPixelSize = 512;

 private:
  using Key = std::tuple<std::string, int, int, int, int, int, bool>;  // bool: a larger render
  // The label composed in one tint.
  struct Variant {
    Tint tint;
    Rendered rendered;
    std::uint64_t lastUsed = 0;
  };
  // A label's glyphs in white (colour 255, alpha the coverage), and the tints it was last drawn in.
  struct Entry {
    SDL_Surface* fill = nullptr;
    SDL_Surface* outline = nullptr;
    int width = 0;
    int height = 0;
    std::vector<Variant> variants;
    std::uint64_t lastUsed = 0;
  };
  // Tints kept per label: one for a steady label, a few for one drawn in two colours or fading.
  static constexpr std::size_t kMaxVariants = 3;
  // The font at this size and outline. Two fonts serve every size, one plain and one for outlines (a
  // face per size would hold its tables again for each); a new size or outline is set on them.
  TTF_Font* Font(int pixelSize, int outline);
  // The size a label is rendered at: its own, unless its size changed since the frame before (it grows
  // or shrinks). Then it is drawn scaled down from its last render while that is at most half as large
  // again, or from a new render half as large again, so that a growing label renders about a size in
  // three and a shrinking one none; once its size holds for a frame it renders at that size exactly.
  int RenderSize(const void* label, int pixelSize);
  struct Motion {
    int pixelSize = 0;
    int renderSize = 0;
    std::uint64_t frame = 0;
  };
  struct SharedFont {
    TTF_Font* font = nullptr;
    int pixelSize = 0;
    int outline = 0;
  };
  // The glyphs in white; false when the font could not draw them.
  bool Render(const Layout& layout, Entry& entry);
  Rendered Compose(const Entry& entry, const Tint& tint) const;
  static void Free(Entry& entry);
  static std::size_t EntryPixels(const Entry& entry);
  static void Free(Rendered& rendered);
  void DropLeastRecent();

  SDL_Renderer* renderer_;
  SharedFont plain_;
  SharedFont outlined_;
  std::map<Key, Entry> entries_;
  std::unordered_map<const void*, Motion> motions_;
  std::uint64_t frame_ = 0;
  int collectorHandle_ = 0;
  bool fontFailed_ = false;
};

}  // namespace engine
