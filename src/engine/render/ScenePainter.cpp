#include "engine/render/ScenePainter.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMeasure.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The look of a button's image: dimmed while it cannot be used, darkened while held down.
constexpr float kButtonShade = 0.78f;
constexpr float kDisabledAlpha = 0.5f;
constexpr int kMaxTiles = 256;
// The focus ring: a bright band with a dark edge each side, so that it shows on light and dark art alike.
constexpr Color kRingColor = Color::Hex(0xFFD23F);
constexpr Color kRingEdgeColor = Color::Hex(0x16324F, 0.9f);
constexpr float kRingGap = FocusNavigator::kRingGap;
constexpr float kRingWidth = FocusNavigator::kRingWidth;
constexpr float kRingEdge = FocusNavigator::kRingEdge;

// Values outside 0 to 1 are clamped first, so the cast cannot wrap; 0.5 gives 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// The mods stay on the texture until changed, and a cached texture may serve several renderers, so
// they are set again before a tinted draw.
void Modulate(SDL_Texture* texture, Color c) {
  SDL_SetTextureColorMod(texture, Byte(c.r), Byte(c.g), Byte(c.b));
  SDL_SetTextureAlphaMod(texture, Byte(c.a));
}

// Opaque art drawn fully opaque is copied without blending, which is much cheaper in software.
void Modulate(const TextureCache::Texture& tex, Color c) {
  Modulate(tex.texture, c);
  // The test uses the rounded byte: an alpha of 0.999 becomes 255 and still counts as opaque.
  SDL_SetTextureBlendMode(tex.texture, tex.opaque && Byte(c.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

// Byte(v) == 255, without rounding.
bool Full(float v) { return Mathf::Clamp01(v) * 255.0f >= 254.5f; }

// A texture drawn within a pixel of its own size is drawn at exactly that size on whole pixels: the
// software renderer then copies rows instead of scaling.
SDL_FRect Snapped(const TextureCache::Texture& tex, const SDL_FRect& dst) {
  // Art further off than this keeps its rectangle untouched. Callers compare the result's size
  // with the texture's to learn whether it snapped.
  if (std::abs(dst.w - static_cast<float>(tex.width)) > 1.5f || std::abs(dst.h - static_cast<float>(tex.height)) > 1.5f)
    return dst;
  const float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
  // The size difference is split between both sides before rounding: x 10.3 and width 99.6 with a
  // 100-pixel texture give x 10.
  return {std::round(dst.x + (dst.w - w) * 0.5f), std::round(dst.y + (dst.h - h) * 0.5f), w, h};
}

// Widgets without a RectTransform fill their parent's rectangle.
const RectTransform* RectOf(const GameObject& go) { return go.GetComponentInParent<RectTransform>(); }

// A screen rectangle (origin bottom left) in the renderer's coordinates (origin top left).
SDL_FRect ToTopLeft(const RectTransform::Rect& r, int height) {
  // In a view 100 high, a rectangle at y 10 with height 20 has its top at 70.
  return {r.x, static_cast<float>(height) - (r.y + r.h), r.w, r.h};
}

std::array<std::uint8_t, 4> Bytes(const SDL_Color& c) { return {c.r, c.g, c.b, c.a}; }

// A label's colours: the outline fades with the label, its shadow is the outline half as strong.
TextCache::Tint TintOf(const Text& text) {
  TextCache::Tint tint;
  tint.fill = Bytes(ToSdl(text.color));
  Color o = text.outlineColor;
  o.a *= text.color.a;
  tint.outline = Bytes(ToSdl(o));
  if (text.shadow) {
    o.a *= 0.5f;
    tint.shadow = Bytes(ToSdl(o));
  }
  return tint;
}

// The same label in white, to be tinted as it is drawn.
TextCache::Tint White(const TextCache::Tint& tint) {
  constexpr TextCache::Colour kWhite{255, 255, 255, 255};
  return {kWhite, kWhite, tint.shadow[3] > 0 ? kWhite : TextCache::Colour{}};
}

}  // namespace

// Whether a rectangle in renderer coordinates misses a view of `width` x `height`: nothing of it would
// show, so it is not sent to the renderer at all.
bool ScenePainter::Hidden(const SDL_FRect& r, float width, float height) const {
  // A rectangle that only touches the view's edge counts as hidden. With cullOffView off, nothing
  // is held back.
  return cullOffView && (r.x + r.w <= 0.0f || r.y + r.h <= 0.0f || r.x >= width || r.y >= height);
}

// Plain copies take the renderers' fast path; rotation and flips need the general one.
void ScenePainter::Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, double angle,
                        const SDL_FPoint* centre, int flip) {
  // Angles under a hundredth of a degree are treated as none.
  const bool plain = std::abs(angle) < 0.01 && flip == SDL_FLIP_NONE;
  if (record) {
    DrawList::Call call{DrawList::Call::Kind::Copy};
    call.texture = texture;
    call.wholeSource = source == nullptr;
    if (source) call.source = {source->x, source->y, source->w, source->h};
    call.target = {target.x, target.y, target.w, target.h};
    if (!plain) {
      // A null centre means the middle of the target to SDL, so the record spells that point out.
      call.angle = angle;
      call.centre =
          centre ? std::array<float, 2>{centre->x, centre->y} : std::array<float, 2>{target.w * 0.5f, target.h * 0.5f};
      call.flip = flip;
    }
    // The tint and blend are read now because the next draw may change them on the same texture.
    SDL_GetTextureColorMod(texture, &call.colour[0], &call.colour[1], &call.colour[2]);
    SDL_GetTextureAlphaMod(texture, &call.colour[3]);
    SDL_BlendMode blend{};
    SDL_GetTextureBlendMode(texture, &blend);
    call.blend = blend;
    record->calls.push_back(std::move(call));
  }
  if (plain)
    SDL_RenderCopyF(renderer_, texture, source, &target);
  else
    SDL_RenderCopyExF(renderer_, texture, source, &target, angle, centre, static_cast<SDL_RendererFlip>(flip));
}

void ScenePainter::Geometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                            const std::vector<int>& indices) {
  if (record) {
    DrawList::Call call{DrawList::Call::Kind::Geometry};
    call.texture = texture;
    for (const SDL_Vertex& v : vertices)
      call.vertices.push_back({v.position.x, v.position.y, Bytes(v.color), v.tex_coord.x, v.tex_coord.y});
    call.indices = indices;
    // Without a texture there is no blend mode to ask for, and the call keeps its initial one.
    if (texture) {
      SDL_BlendMode blend{};
      SDL_GetTextureBlendMode(texture, &blend);
      call.blend = blend;
    }
    record->calls.push_back(std::move(call));
  }
  SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

namespace {
// Reads the colour and blend back from the renderer, so callers must have set both before they
// record a fill or a clear.
DrawList::Call DrawColourCall(SDL_Renderer* renderer, DrawList::Call::Kind kind) {
  DrawList::Call call{kind};
  SDL_GetRenderDrawColor(renderer, &call.colour[0], &call.colour[1], &call.colour[2], &call.colour[3]);
  SDL_BlendMode blend{};
  SDL_GetRenderDrawBlendMode(renderer, &blend);
  call.blend = blend;
  return call;
}
}  // namespace

void ScenePainter::Fill(const SDL_FRect& target) {
  if (record) {
    DrawList::Call call = DrawColourCall(renderer_, DrawList::Call::Kind::Fill);
    call.target = {target.x, target.y, target.w, target.h};
    record->calls.push_back(std::move(call));
  }
  SDL_RenderFillRectF(renderer_, &target);
}

void ScenePainter::ClearTarget() {
  // Recorded before the clear, with the draw colour SDL_RenderClear is about to use.
  if (record) record->calls.push_back(DrawColourCall(renderer_, DrawList::Call::Kind::Clear));
  SDL_RenderClear(renderer_);
}

// Working space of lines and shapes, kept so that drawing them allocates nothing frame after frame.
struct ScenePainter::Scratch {
  // The first three run in parallel, one entry per line point: its place in pixels, its distance
  // along the line from the first point, and half the line's width there.
  std::vector<Vector2> screen;
  std::vector<float> along;
  std::vector<float> half;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

ScenePainter::ScenePainter(SDL_Renderer* renderer)
    : renderer_(renderer),
      rotations_(renderer),
      tints_(renderer),
      textures_(renderer),
      texts_(renderer),
      scratch_(std::make_unique<Scratch>()) {
  textures_.onDestroy = [this](SDL_Texture* t) {
    rotations_.Forget(t);
    tints_.Forget(t);
  };
}

// Defined here because unique_ptr needs the complete Scratch type to delete it.
ScenePainter::~ScenePainter() = default;

// Clearing keeps the capacity. The reference is to the shared buffer, so a second call wipes the
// vertices of a shape not yet submitted.
std::vector<SDL_Vertex>& ScenePainter::Vertices() {
  scratch_->vertices.clear();
  return scratch_->vertices;
}

std::vector<int>& ScenePainter::Indices() {
  scratch_->indices.clear();
  return scratch_->indices;
}

// Where a renderer stands in hierarchy order (depth first, parents before children, earlier siblings
// first, then its place on its object), as a path from its root; false when it does not draw (disabled,
// or under an inactive object).
bool ScenePainter::HierarchyPath(const Component& c, std::vector<std::uint64_t>& path) {
  path.clear();
  const GameObject& go = c.gameObject();
  if (!c.Enabled() || go.IsDestroyed()) return false;
  const auto& components = go.Components();
  std::size_t slot = 0;
  while (slot < components.size() && components[slot].get() != &c) ++slot;
  path.push_back(slot);
  for (const Transform* t = &go.transform(); t; t = t->Parent()) {
    if (!t->gameObject().ActiveSelf()) return false;
    const Transform* parent = t->Parent();
    if (!parent) {
      path.push_back(t->gameObject().CreationIndex());
      break;
    }
    const auto& siblings = parent->Children();
    path.push_back(static_cast<std::uint64_t>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
  }
  std::reverse(path.begin(), path.end());
  return true;
}

// The scene keeps a list of each kind of renderer: those that draw, sorted by order then hierarchy
// order. Kept from frame to frame, so that a frame allocates nothing for it.
const std::vector<ScenePainter::Item>& ScenePainter::WorldItems(Scene& scene) {
  items_.clear();
  paths_.clear();
  auto collect = [&](const std::vector<Component*>& renderers, Item::Kind kind, auto* type) {
    using Renderer = std::remove_pointer_t<decltype(type)>;
    for (Component* c : renderers) {
      if (!HierarchyPath(*c, path_)) continue;
      items_.push_back({static_cast<const Renderer*>(c)->sortingOrder, c, kind, static_cast<int>(paths_.size()),
                        static_cast<int>(path_.size())});
      paths_.insert(paths_.end(), path_.begin(), path_.end());
    }
  };
  collect(scene.Registered<SpriteRenderer>(), Item::Kind::Sprite, static_cast<SpriteRenderer*>(nullptr));
  collect(scene.Registered<LineRenderer>(), Item::Kind::Line, static_cast<LineRenderer*>(nullptr));
  collect(scene.Registered<ParticleEffect>(), Item::Kind::Particles, static_cast<ParticleEffect*>(nullptr));
  const std::uint64_t* paths = paths_.data();
  std::sort(items_.begin(), items_.end(), [paths](const Item& a, const Item& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return std::lexicographical_compare(paths + a.path, paths + a.path + a.pathLength, paths + b.path,
                                        paths + b.path + b.pathLength);
  });
  return items_;
}

void ScenePainter::Paint(Scene& scene, int width, int height) {
  width_ = width;
  height_ = height;
  Camera* camera = Camera::Main();
  const float size = camera ? std::max(camera->orthographicSize, 1e-4f) : 1.0f;
  const View view{camera ? camera->transform().Position().xy() : Vector2{}, static_cast<float>(height) / (2.0f * size),
                  static_cast<float>(width), static_cast<float>(height)};
  if (!camera) items_.clear();
  const std::vector<Item>& items = camera ? WorldItems(scene) : items_;
  const auto* first = items.empty() || items.front().kind != Item::Kind::Sprite
                          ? nullptr
                          : static_cast<const SpriteRenderer*>(items.front().component);
  if (!first || !CoversView(view, *first)) {
    const SDL_Color bg = ToSdl(camera ? camera->backgroundColor : Color{0.0f, 0.0f, 0.0f, 1.0f});
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    ClearTarget();
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The kind was found once, when the items were collected.
  for (const Item& item : items) {
    switch (item.kind) {
      case Item::Kind::Sprite:
        DrawSprite(view, *static_cast<const SpriteRenderer*>(item.component));
        break;
      case Item::Kind::Line:
        DrawLine(view, *static_cast<const LineRenderer*>(item.component));
        break;
      case Item::Kind::Particles:
        DrawParticles(view, *static_cast<const ParticleEffect*>(item.component));
        break;
    }
  }
  for (GameObject* go : Canvas::ObjectsInDrawOrder()) {
    if (const Image* image = go->GetComponent<Image>(); image && image->Enabled()) DrawImage(*image);
    if (const Text* text = go->GetComponent<Text>(); text && text->Enabled()) DrawText(*text);
  }
  DrawFocusRing();
  textures_.EndFrame();
  texts_.EndFrame();
  rotations_.EndFrame();
  tints_.EndFrame();
}

// The drawn size in pixels of a sprite renderer.
Vector2 ScenePainter::SpriteSize(const View& view, const SpriteRenderer& r, Vector3 scale) {
  // Either side being nonzero makes drawSize replace the sprite's own size in both directions, so
  // {2, 0} has no height and DrawSprite skips it. With both zero the sprite must not be null.
  const bool sized = r.drawSize.x != 0.0f || r.drawSize.y != 0.0f;
  const Vector2 base = sized ? r.drawSize : r.sprite->WorldSize();
  // A negative scale gives a positive size here; DrawSprite turns the sign into a flip.
  return {std::abs(base.x * scale.x) * view.pixelsPerUnit, std::abs(base.y * scale.y) * view.pixelsPerUnit};
}

// Whether the sprite hides the whole view under opaque pixels, so that clearing first is wasted.
bool ScenePainter::CoversView(const View& view, const SpriteRenderer& r) {
  // Errs towards no: a wrong yes would leave the last frame's pixels showing, while a wrong no
  // only costs a clear.
  if (r.fillView && r.sprite && Byte(r.color.a) == 255) {
    const auto tex = Backdrop(view, r);
    return tex.texture && tex.opaque;
  }
  if (!r.sprite || r.tileX || Byte(r.color.a) != 255 || std::abs(r.transform().Rotation()) >= 0.01f) return false;
  const Vector2 size = SpriteSize(view, r, r.transform().LossyScale());
  // The size test comes before the texture request, so small sprites are turned down cheaply.
  if (size.x < view.width || size.y < view.height) return false;
  // Asked for as DrawSprite will ask, so that the two share one texture.
  const int w = static_cast<int>(std::lround(size.x)), h = static_cast<int>(std::lround(size.y));
  const auto tex = textures_.Get(*r.sprite, w, h, 0, UseFor(r.color, true, w, h));
  if (!tex.Drawable() || !tex.opaque) return false;
  const Vector2 at = view.ToScreen(r.transform().Position().xy());
  // The snapped rectangle is the one that will be drawn. Rounding can move an edge inward and bare
  // a line of pixels, so the unsnapped one will not do.
  const SDL_FRect dst =
      Snapped(tex, {at.x - r.sprite->pivot.x * size.x, at.y - (1.0f - r.sprite->pivot.y) * size.y, size.x, size.y});
  return dst.x <= 0.0f && dst.y <= 0.0f && dst.x + dst.w >= view.width && dst.y + dst.h >= view.height;
}

// Big untinted art drawn upright at its own size may come in runs of rows.
TextureCache::Use ScenePainter::UseFor(Color c, bool upright, int width, int height) const {
  // Both sides are widened before multiplying, so large sizes do not overflow int.
  const bool big = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) >= TextureCache::kMinFilledPixels;
  // Rows are filled with the art's own colours in upright bands, so a tint, transparency or a turn
  // rules them out.
  return fillRows && upright && big && Full(c.r) && Full(c.g) && Full(c.b) && Full(c.a) ? TextureCache::Use::PlainCopy
                                                                                        : TextureCache::Use::Any;
}

// Stretches the sprite to the view whatever its shape. CoversView and DrawSprite both ask through
// here, so their requests match. The sprite must not be null.
TextureCache::Texture ScenePainter::Backdrop(const View& view, const SpriteRenderer& r) {
  const int w = static_cast<int>(std::lround(view.width)), h = static_cast<int>(std::lround(view.height));
  return textures_.Get(*r.sprite, w, h, 0, UseFor(r.color, true, w, h));
}

// Draws the runs of rows that have a single colour as rectangles, cut to the view at left and
// right. CopyRows draws the remaining rows, so the two together make the picture.
void ScenePainter::FillRows(const View& view, const TextureCache::Texture& tex, float x, float y, float width) {
  const float left = std::max(x, 0.0f), right = std::min(x + width, view.width);
  if (right <= left) return;
  bool filling = false;
  for (const TextureCache::RowRun& run : *tex.runs) {
    if (run.textureY >= 0 || (run.argb >> 24) == 0) continue;  // copied, or nothing to see
    const SDL_FRect rows{left, y + static_cast<float>(run.y), right - left, static_cast<float>(run.rows)};
    if (Hidden(rows, view.width, view.height)) continue;
    // Blending is switched off once, at the first run that shows, and restored after the loop only
    // if it was switched.
    if (!std::exchange(filling, true)) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The casts keep the low byte of each shift: 0xFF336699 gives red 0x33, green 0x66 and blue
    // 0x99.
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(run.argb >> 16), static_cast<Uint8>(run.argb >> 8),
                           static_cast<Uint8>(run.argb), 255);
    Fill(rows);
  }
  if (filling) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The texture's rows need not match the art's: a run's y is its place in the art, and textureY is
// where its pixels start in the texture. The width should be whole, since the source width drops
// any fraction.
void ScenePainter::CopyRows(const View& view, const TextureCache::Texture& tex, int sourceX, float x, float y,
                            float width) {
  // Art can be drawn by fills alone, and then there is no texture to copy from.
  if (!tex.texture) return;
  for (const TextureCache::RowRun& run : *tex.runs) {
    if (run.textureY < 0) continue;
    const SDL_FRect to{x, y + static_cast<float>(run.y), width, static_cast<float>(run.rows)};
    if (Hidden(to, view.width, view.height)) continue;
    const SDL_Rect from{sourceX, run.textureY, static_cast<int>(width), run.rows};
    Copy(tex.texture, &from, to);
  }
}

void ScenePainter::DrawSprite(const View& view, const SpriteRenderer& r) {
  if (!r.sprite || r.color.a <= 0.0f) return;
  if (r.fillView) {
    const auto tex = Backdrop(view, r);
    if (tex.runs) {
      FillRows(view, tex, 0.0f, 0.0f, view.width);
      CopyRows(view, tex, 0, 0.0f, 0.0f, view.width);
      return;
    }
    if (!tex.texture) return;
    Copy(Tinted(tex, r.color), nullptr, {0.0f, 0.0f, view.width, view.height});
    return;
  }
  const Transform& t = r.transform();
  const Vector3 scale = t.LossyScale();
  const Vector2 size = SpriteSize(view, r, scale);
  const float w = size.x, h = size.y;
  if (w < 0.5f || h < 0.5f) return;
  const Vector2 at = view.ToScreen(t.Position().xy());
  const float reach = w + h;  // covers any rotation about any pivot inside the art
  if (at.x + reach < 0 || at.x - reach > view.width || at.y + reach < 0 || at.y - reach > view.height) return;
  const SDL_FPoint centre{r.sprite->pivot.x * w, (1.0f - r.sprite->pivot.y) * h};
  const double angle = -t.Rotation();
  const int flip =
      ((r.flipX != (scale.x < 0)) ? SDL_FLIP_HORIZONTAL : 0) | ((r.flipY != (scale.y < 0)) ? SDL_FLIP_VERTICAL : 0);
  // Upright art is drawn flipped from a texture mirrored once; turned art flips as it turns.
  const bool upright = std::abs(angle) < 0.01;
  const int baked = upright && bakeFlips ? flip : 0;
  const int drawFlip = flip & ~baked;
  if (!r.tileX) {
    const int tw = static_cast<int>(std::lround(w)), th = static_cast<int>(std::lround(h));
    auto tex = textures_.Get(*r.sprite, tw, th, baked, UseFor(r.color, upright && drawFlip == 0, tw, th));
    SDL_FRect dst = Snapped(tex, {at.x - centre.x, at.y - centre.y, w, h});
    if (tex.runs && dst.w == static_cast<float>(tex.width) && dst.h == static_cast<float>(tex.height)) {
      FillRows(view, tex, dst.x, dst.y, dst.w);
      CopyRows(view, tex, 0, dst.x, dst.y, dst.w);
      return;
    }
    if (tex.runs) {  // not at its own size after all
      tex = textures_.Get(*r.sprite, tw, th, baked);
      dst = Snapped(tex, {at.x - centre.x, at.y - centre.y, w, h});
    }
    if (!tex.texture) return;
    if (std::abs(angle) >= 0.01 && textures_.ExactSizes() && dst.w == static_cast<float>(tex.width)) {
      const SDL_FPoint pivot{r.sprite->pivot.x * dst.w, (1.0f - r.sprite->pivot.y) * dst.h};
      const auto turned = rotations_.Get(tex.texture, tex.width, tex.height, angle, pivot.x, pivot.y, flip);
      if (turned.texture) {
        Modulate(turned.texture, r.color);
        const SDL_FRect spot{std::round(at.x - turned.pivotX), std::round(at.y - turned.pivotY),
                             static_cast<float>(turned.width), static_cast<float>(turned.height)};
        Copy(turned.texture, nullptr, spot);
        return;
      }
    }
    Copy(Tinted(tex, r.color), nullptr, dst, angle, &centre, drawFlip);
    return;
  }
  // Tiles keep the art's aspect at the drawn height, the last one cut to fit. A strip wholly off the
  // view (a pixel to spare for snapping) is not even rasterised.
  if (upright && Hidden({at.x - centre.x - 1.0f, at.y - centre.y - 1.0f, w + 2.0f, h + 2.0f}, view.width, view.height))
    return;
  const float aspect = r.sprite->PixelHeight() > 0 ? r.sprite->PixelWidth() / r.sprite->PixelHeight() : 1.0f;
  const float tileW = std::max(1.0f, h * aspect);
  const int tw = static_cast<int>(std::lround(tileW)), th = static_cast<int>(std::lround(h));
  auto tex = textures_.Get(*r.sprite, tw, th, baked, UseFor(r.color, upright && drawFlip == 0, tw, th));
  // Upright tiles close to the texture's size go on whole pixels, so that the software renderer copies them.
  SDL_FRect whole = Snapped(tex, {at.x - centre.x, at.y - centre.y, tileW, h});
  bool exact = upright && whole.w == static_cast<float>(tex.width);
  if (tex.runs && (!exact || whole.h != static_cast<float>(tex.height))) {  // not at its own size after all
    tex = textures_.Get(*r.sprite, tw, th, baked);
    whole = Snapped(tex, {at.x - centre.x, at.y - centre.y, tileW, h});
    exact = upright && whole.w == static_cast<float>(tex.width);
  }
  if (!tex.Drawable()) return;
  SDL_Texture* drawn = tex.runs ? nullptr : Tinted(tex, r.color);
  const float step = exact ? whole.w : tileW;
  const float total = exact ? std::round(w) : w;
  const float left = exact ? std::round(at.x - centre.x) : at.x - centre.x;
  const float top = exact ? whole.y : at.y - centre.y;
  const float height = exact ? whole.h : h;
  // Tiles side by side share their rows of one colour: those are filled across the strip at once.
  if (tex.runs) FillRows(view, tex, left, top, std::min(total, step * kMaxTiles));
  for (int i = 0; i < kMaxTiles && static_cast<float>(i) * step < total; ++i) {
    const float x0 = static_cast<float>(i) * step;
    const float part = std::min(step, total - x0);
    if (upright && Hidden({left + x0, top, part, height}, view.width, view.height)) continue;
    const int cut = std::max(1, static_cast<int>(std::lround(tex.width * part / step)));
    // A cut tile shows the art's left part, which a mirrored texture holds on its right.
    const int cutX = (baked & SDL_FLIP_HORIZONTAL) ? tex.width - cut : 0;
    if (tex.runs) {
      CopyRows(view, tex, cutX, left + x0, top, part);
      continue;
    }
    const SDL_Rect src{cutX, 0, cut, tex.height};
    const SDL_FPoint turn{centre.x - x0, centre.y};
    Copy(drawn, &src, {left + x0, top, part, height}, angle, &turn, drawFlip);
  }
}

// The texture to copy for art drawn in colour `c`, set to be drawn so: in software, once a tint holds
// for more than a frame, a copy composed in it, drawn untinted on the renderer's plain path; else the
// art itself, tinted as it is drawn.
SDL_Texture* ScenePainter::Tinted(const TextureCache::Texture& tex, Color c) {
  const SDL_Color k = ToSdl(c);
  const bool tinted = k.r != 255 || k.g != 255 || k.b != 255 || k.a != 255;
  SDL_Texture* composed = tinted && textures_.ExactSizes() ? tints_.Get(tex.texture, {k.r, k.g, k.b, k.a}) : nullptr;
  if (!composed) {
    Modulate(tex, c);
    return tex.texture;
  }
  SDL_SetTextureBlendMode(composed, tex.opaque && k.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return composed;
}

// Builds one mesh for the whole line: a quad per segment, widened to both sides, plus discs at the
// bends. The points are turned into pixels first, so widths and lengths below are in pixels.
void ScenePainter::DrawLine(const View& view, const LineRenderer& r) {
  const auto& points = r.Points();
  if (points.size() < 2) return;
  const Color tint = r.material ? r.material->color : Color{};
  if (tint.a <= 0.0f) return;
  const Transform& t = r.transform();
  std::vector<Vector2>& s = scratch_->screen;
  std::vector<float>& along = scratch_->along;
  std::vector<float>& half = scratch_->half;
  s.clear();
  // Starts with the first point's distance of zero, which keeps this list as long as the list of
  // points.
  along.assign(1, 0.0f);
  half.clear();
  for (const Vector3& p : points) s.push_back(view.ToScreen(t.TransformPoint(p).xy()));
  for (std::size_t i = 1; i < s.size(); ++i) along.push_back(along.back() + (s[i] - s[i - 1]).Length());
  const float total = along.back();
  // Points that all coincide have no direction to draw along, and the divisions by total below
  // would fail.
  if (total <= 0.0f) return;
  // The width follows distance, not point number: with points at 0, 10 and 40 pixels and widths
  // from 1 to 2, the middle one gets 1.25.
  for (float a : along) half.push_back(Mathf::Lerp(r.startWidth, r.endWidth, a / total) * view.pixelsPerUnit * 0.5f);
  const float reach = *std::max_element(half.begin(), half.end());
  const auto [minX, maxX] = std::minmax_element(s.begin(), s.end(), [](Vector2 a, Vector2 b) { return a.x < b.x; });
  const auto [minY, maxY] = std::minmax_element(s.begin(), s.end(), [](Vector2 a, Vector2 b) { return a.y < b.y; });
  // The box round the points is widened by the largest half width, so a thick line just off the
  // edge still shows its rim.
  if (Hidden({minX->x - reach, minY->y - reach, maxX->x - minX->x + 2 * reach, maxY->y - minY->y + 2 * reach},
             view.width, view.height))
    return;

  SDL_Texture* texture = nullptr;
  if (r.material && r.material->texture) {
    const Sprite& art = *r.material->texture;
    // The art is made for the line's widest end; narrower parts scale it down.
    const float h = std::max({r.startWidth, r.endWidth, 0.01f}) * view.pixelsPerUnit;
    const float aspect = art.PixelHeight() > 0 ? art.PixelWidth() / art.PixelHeight() : 1.0f;
    texture = textures_.Get(art, static_cast<int>(std::lround(h * aspect)), static_cast<int>(std::lround(h))).texture;
  }
  const SDL_Color colour = ToSdl(tint);
  std::vector<SDL_Vertex>& v = Vertices();
  std::vector<int>& idx = Indices();
  auto vertex = [&](Vector2 p, float u, float tv) {
    v.push_back({{p.x, p.y}, colour, {u, tv}});
    return static_cast<int>(v.size() - 1);
  };
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    const Vector2 d = s[i + 1] - s[i];
    const float len = d.Length();
    // Repeated points would divide by zero in the normal. The points stay in the lists, so the
    // indices still agree.
    if (len < 1e-4f) continue;
    // The unit normal: the segment's direction turned a quarter. Adding and subtracting it gives
    // the line's two edges.
    const Vector2 n{-d.y / len, d.x / len};
    const float u0 = along[i] / total, u1 = along[i + 1] / total;
    const int a = vertex(s[i] + n * half[i], u0, 0.0f), b = vertex(s[i] - n * half[i], u0, 1.0f);
    const int c = vertex(s[i + 1] + n * half[i + 1], u1, 0.0f), e = vertex(s[i + 1] - n * half[i + 1], u1, 1.0f);
    // Two triangles share the diagonal from b to c; a and b are the segment's start, c and e its
    // end.
    idx.insert(idx.end(), {a, b, c, c, b, e});
  }
  // Round joins: a disc at an inner point fills the wedge between neighbouring segments, where the
  // turn opens one of at least half a pixel.
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    const Vector2 in = s[i] - s[i - 1], out = s[i + 1] - s[i];
    // The angle between the two directions, from their cross and dot products: 0 when the line
    // goes straight on, pi when it doubles back.
    const float turn = std::abs(std::atan2(in.x * out.y - in.y * out.x, in.x * out.x + in.y * out.y));
    // The angle times the half width approximates the gap at the outer edge: with a half width of
    // 4, a turn of 0.1 opens 0.4 pixels and is skipped, while a right angle opens about 6.3.
    if (half[i] * turn < 0.5f) continue;
    // Larger discs get more sides: a half width of 5 gives 8, 20 gives 20 and 100 gives 32.
    const int steps = std::clamp(static_cast<int>(half[i]), 8, 32);
    const float u = along[i] / total;
    // The disc's vertices share one texture point, halfway across the line, so it takes a single
    // colour from the art there.
    const int centre = vertex(s[i], u, 0.5f);
    for (int k = 0; k < steps; ++k) {
      const float a0 = 6.2831853f * static_cast<float>(k) / steps, a1 = 6.2831853f * static_cast<float>(k + 1) / steps;
      const int p0 = vertex(s[i] + Vector2{std::cos(a0), std::sin(a0)} * half[i], u, 0.5f);
      const int p1 = vertex(s[i] + Vector2{std::cos(a1), std::sin(a1)} * half[i], u, 0.5f);
      idx.insert(idx.end(), {centre, p0, p1});
    }
  }
  if (idx.empty()) return;
  if (texture) {
    // The tint is already in the vertices, so settings left by an earlier draw of this cached
    // texture are reset.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  Geometry(texture, v, idx);
}

// A fan of triangles round vertex 0. The first rim point is repeated at the end to close the
// circle, so a radius of 10 gives 10 triangles from 12 vertices.
void ScenePainter::DrawDisc(Vector2 centre, float radius, Color color) {
  const SDL_Color c = ToSdl(color);
  const int steps = std::clamp(static_cast<int>(radius), 8, 24);
  std::vector<SDL_Vertex>& v = Vertices();
  std::vector<int>& idx = Indices();
  v.push_back({{centre.x, centre.y}, c, {0, 0}});
  for (int k = 0; k <= steps; ++k) {
    const float a = 6.2831853f * static_cast<float>(k) / steps;
    v.push_back({{centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius}, c, {0, 0}});
    // Vertex k is the previous rim point and k + 1 the one just added, since the centre takes
    // index 0.
    if (k > 0) idx.insert(idx.end(), {0, k, k + 1});
  }
  Geometry(nullptr, v, idx);
}

void ScenePainter::DrawFocusRing() {
  const UiSystem* ui = UiSystem::Current();
  const Button* button = ui ? ui->Focus().RingTarget() : nullptr;
  // The focus was chosen in the input phase; a page may have gone away since.
  if (!button || !button->IsActiveAndEnabled()) return;
  const RectTransform* rt = button->gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  // Uses the height stored by Paint, so the ring can only be drawn within a frame.
  const SDL_FRect r = ToTopLeft(rt->ScreenRect(), height_);
  const Canvas* canvas = button->gameObject().GetComponentInParent<Canvas>();
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  // The corners follow the shorter side: a button of 200 by 100 gets a radius of 22.
  const float radius = std::min(r.w, r.h) * 0.22f;
  const float gap = kRingGap * scale;
  // The floors keep the ring visible on a small canvas: at a scale of 0.1 the band would be 1.2
  // pixels wide and is drawn at 2.
  const float width = std::max(2.0f, kRingWidth * scale);
  const float edge = std::max(1.0f, kRingEdge * scale);
  // The dark band goes first and the bright one covers its middle. At scale 1 it runs from 6 to 26
  // pixels outside the button and the bright one from 10 to 22, leaving 4 dark on each side.
  DrawRoundedBand(r.x, r.y, r.w, r.h, radius, gap - edge, width + 2.0f * edge, kRingEdgeColor);
  DrawRoundedBand(r.x, r.y, r.w, r.h, radius, gap, width, kRingColor);
}

// Lays pairs of inner and outer points along four corner arcs and joins each pair to the next. The
// straight sides need no points of their own: they are the joins between one arc's end and the
// next one's start.
void ScenePainter::DrawRoundedBand(float x, float y, float w, float h, float radius, float gap, float width,
                                   Color color) {
  constexpr int kArcSteps = 8;
  const SDL_Color c = ToSdl(color);
  // Corner centres clockwise from the top left (y down), each with the angle its arc starts at.
  const float cx[4] = {x + radius, x + w - radius, x + w - radius, x + radius};
  const float cy[4] = {y + radius, y + radius, y + h - radius, y + h - radius};
  std::vector<SDL_Vertex>& v = Vertices();
  for (int corner = 0; corner < 4; ++corner) {
    for (int k = 0; k <= kArcSteps; ++k) {
      // Each corner covers a quarter turn. The first runs from pi, pointing left, to one and a
      // half pi, pointing up because y grows downwards.
      const float a = 3.14159265f * (1.0f + 0.5f * static_cast<float>(corner) +
                                     0.5f * static_cast<float>(k) / static_cast<float>(kArcSteps));
      const float dx = std::cos(a), dy = std::sin(a);
      // The gap is added to the corner radius, so the band keeps the same distance from the button
      // on sides and corners.
      const float inner = radius + gap, outer = inner + width;
      v.push_back({{cx[corner] + dx * inner, cy[corner] + dy * inner}, c, {0, 0}});
      v.push_back({{cx[corner] + dx * outer, cy[corner] + dy * outer}, c, {0, 0}});
    }
  }
  std::vector<int>& idx = Indices();
  const int n = static_cast<int>(v.size());
  for (int i = 0; i < n; i += 2) {
    // The remainder joins the last pair to the first: of 72 vertices, the pair at 70 continues
    // with 0 and 1.
    const int a = i, b = i + 1, d = (i + 2) % n, e = (i + 3) % n;
    idx.insert(idx.end(), {a, b, e, a, e, d});
  }
  Geometry(nullptr, v, idx);
}

void ScenePainter::DrawParticles(const View& view, const ParticleEffect& effect) {
  const float aspect = effect.sprite && effect.sprite->PixelHeight() > 0
                           ? effect.sprite->PixelWidth() / effect.sprite->PixelHeight()
                           : 1.0f;
  for (const ParticleEffect::Particle& p : effect.Particles()) {
    Color c = effect.color;
    // Changes a copy made for this particle, so the fading does not carry over to the next one.
    c.a *= ParticleEffect::Opacity(p);
    const float h = p.size * view.pixelsPerUnit;
    if (c.a <= 0.0f || h < 0.5f) continue;
    // Particle positions go to the view as they are; the effect's own transform is not applied.
    const Vector2 at = view.ToScreen(p.position);
    const float w = effect.sprite ? h * aspect : h;
    if (Hidden({at.x - w * 0.5f, at.y - h * 0.5f, w, h}, view.width, view.height)) continue;
    // Without a sprite a particle is a plain disc with its size as the diameter.
    if (!effect.sprite) {
      DrawDisc(at, h * 0.5f, c);
      continue;
    }
    const auto tex = textures_.Get(*effect.sprite, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
    if (!tex.texture) continue;
    Modulate(tex, c);
    const SDL_FRect dst = Snapped(tex, {at.x - w * 0.5f, at.y - h * 0.5f, w, h});
    Copy(tex.texture, nullptr, dst);
  }
}

void ScenePainter::DrawImage(const Image& image) {
  const RectTransform* rt = RectOf(image.gameObject());
  if (!rt) return;
  Color c = image.color;
  if (const Button* b = image.gameObject().GetComponent<Button>(); b && b->Enabled()) {
    if (!b->interactable || b->Pressed()) c = {c.r * kButtonShade, c.g * kButtonShade, c.b * kButtonShade, c.a};
    if (!b->interactable) c.a *= kDisabledAlpha;
  }
  if (c.a <= 0.0f) return;
  // Fitting centres the picture, so it holds in the renderer's flipped coordinates too.
  SDL_FRect dst = ToTopLeft(image.Fitted(rt->ScreenRect()), height_);
  if (dst.w < 0.5f || dst.h < 0.5f || Hidden(dst, static_cast<float>(width_), static_cast<float>(height_))) return;
  if (!image.sprite) {
    const SDL_Color s = ToSdl(c);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
    // An opaque fill blended gives the same pixels as one written over, at many times the cost.
    if (s.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    Fill(dst);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  const auto tex =
      textures_.Get(*image.sprite, static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h)));
  if (!tex.texture) return;
  dst = Snapped(tex, dst);
  Copy(Tinted(tex, c), nullptr, dst);
}

void ScenePainter::DrawText(const Text& text) {
  if (text.color.a <= 0.0f || text.GetText().empty()) return;
  const RectTransform* rt = RectOf(text.gameObject());
  if (!rt) return;
  const SDL_FRect box = ToTopLeft(rt->ScreenRect(), height_);
  const TextCache::Layout layout = TextMeasure::LayoutOf(text);
  if (layout.pixelSize <= 0) return;
  const TextCache::Tint tint = TintOf(text);
  const auto rendered = texts_.Get(layout, composeLabels ? tint : White(tint), &text);
  if (!rendered.fill) return;
  const float w = static_cast<float>(rendered.width), h = static_cast<float>(rendered.height);
  // Whole pixels keep labels sharp and on the renderers' plain copy path.
  const SDL_FRect dst{std::round(box.x + TextMeasure::AlignedOffset(text.align, box.w - w)),
                      std::round(box.y + TextMeasure::AlignedOffset(text.verticalAlign, box.h - h)), w, h};
  if (Hidden(dst, static_cast<float>(width_), static_cast<float>(height_))) return;
  // Composed textures are in their final colours and drawn untinted; white ones are tinted now.
  auto copy = [&](SDL_Texture* texture, const TextCache::Colour& k, const SDL_FRect& at) {
    if (!composeLabels) {
      SDL_SetTextureColorMod(texture, k[0], k[1], k[2]);
      SDL_SetTextureAlphaMod(texture, k[3]);
    }
    Copy(texture, nullptr, at);
  };
  if (rendered.shadow) {
    // The rim once more, dropped down and a little to the right.
    const float drop = std::round(static_cast<float>(layout.outline) * 1.5f);
    copy(rendered.shadow, tint.shadow, {dst.x + std::round(drop * 0.5f), dst.y + drop, dst.w, dst.h});
  }
  if (rendered.outline) copy(rendered.outline, tint.outline, dst);
  copy(rendered.fill, tint.fill, dst);
}

}  // namespace engine
