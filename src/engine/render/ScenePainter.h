#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/RotationCache.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TintCache.h"
#include "engine/scene/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;
struct SDL_FPoint;
struct SDL_Vertex;

namespace engine {

class Camera;
class Component;
class GameObject;
class Scene;
class SpriteRenderer;
class LineRenderer;
class ParticleEffect;
class Image;
class Text;

// Draws the current scene into one renderer: the world through the main camera (sprites, lines and
// particles by sorting order, equal orders in hierarchy order), then the canvases. It owns the art and
// label textures made for that renderer.
class ScenePainter {
 public:
  explicit ScenePainter(SDL_Renderer* renderer);
  ScenePainter(const ScenePainter&) = delete;
  ScenePainter& operator=(const ScenePainter&) = delete;
  ~ScenePainter();

  // Clears to the camera's background and draws everything; the renderer's output is `width` x `height`.
  void Paint(Scene& scene, int width, int height);

  TextureCache& Textures() { return textures_; }
  TextCache& Texts() { return texts_; }

  // Whatever lies wholly outside the view is not sent to the renderer; off, every tile, line, particle
  // and widget is sent (for measuring what the culling saves).
  bool cullOffView = true;
  // Flipped upright art is drawn from a texture mirrored once; off, the renderer flips it every draw.
  bool bakeFlips = true;
  // Big untinted art with see-through parts and many rows of one colour (the sea) is kept and drawn in
  // runs of rows, those rows filled; off, it is copied whole like any art (for measuring what that saves).
  bool fillRows = true;
  // Labels are drawn from textures composed in their final colours; off, from white ones tinted at every
  // draw, the ordinary way (for measuring what composing saves).
  bool composeLabels = true;
  // When set, every call sent to the renderer is also written here.
  DrawList* record = nullptr;

  // A world renderer in draw order.
  struct Item {
    enum class Kind { Sprite, Line, Particles };
    int sortingOrder;
    Component* component;
    Kind kind;
    int path = 0;  // its place in hierarchy order: a path of this length in the painter's list of paths
    int pathLength = 0;
  };

 private:
  struct View {
    Vector2 eye;
    float pixelsPerUnit;
    float width;
    float height;
    Vector2 ToScreen(Vector2 world) const {
      return {width * 0.5f + (world.x - eye.x) * pixelsPerUnit, height * 0.5f - (world.y - eye.y) * pixelsPerUnit};
    }
  };
  // The drawn size in pixels of a sprite renderer whose transform has the world scale `scale`.
  // The enabled renderers of active objects, sorted by sorting order, equal orders in hierarchy order.
  const std::vector<Item>& WorldItems(Scene& scene);
  static bool HierarchyPath(const Component& c, std::vector<std::uint64_t>& path);
  static Vector2 SpriteSize(const View& view, const SpriteRenderer& r, Vector3 scale);
  bool CoversView(const View& view, const SpriteRenderer& r);
  // The art of a renderer that fills the view, at the view's size.
  TextureCache::Texture Backdrop(const View& view, const SpriteRenderer& r);
  TextureCache::Use UseFor(Color c, bool upright, int width, int height) const;
  SDL_Texture* Tinted(const TextureCache::Texture& tex, Color c);
  void DrawSprite(const View& view, const SpriteRenderer& r);
  // Art in runs of rows with its top left at (x, y), at its own size: the rows of one colour filled across
  // `width` pixels (tiles side by side share them), and the texture's rows copied from `sourceX` on.
  void FillRows(const View& view, const TextureCache::Texture& tex, float x, float y, float width);
  void CopyRows(const View& view, const TextureCache::Texture& tex, int sourceX, float x, float y, float width);
  void DrawLine(const View& view, const LineRenderer& r);
  void DrawParticles(const View& view, const ParticleEffect& p);
  void DrawImage(const Image& image);
  void DrawText(const Text& text);
  void DrawDisc(Vector2 centre, float radius, Color color);
  bool Hidden(const SDL_FRect& target, float width, float height) const;
  // The renderer calls, recorded when asked.
  void Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, double angle = 0.0,
            const SDL_FPoint* centre = nullptr, int flip = 0);
  void Geometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);
  // The kept vertex and index lists, emptied, for the next geometry.
  std::vector<SDL_Vertex>& Vertices();
  std::vector<int>& Indices();
  void Fill(const SDL_FRect& target);
  void ClearTarget();
  void DrawFocusRing();
  // A band of `width` pixels just outside a rounded rectangle (top-left origin), `gap` pixels out.
  void DrawRoundedBand(float x, float y, float w, float h, float radius, float gap, float width, Color color);

  SDL_Renderer* renderer_;
  RotationCache rotations_;  // before the art they are made from: outlive it
  TintCache tints_;
  TextureCache textures_;
  TextCache texts_;
  int width_ = 0;
  int height_ = 0;
  std::vector<Item> items_;
  std::vector<std::uint64_t> paths_;
  std::vector<std::uint64_t> path_;
  struct Scratch;
  std::unique_ptr<Scratch> scratch_;
};

}  // namespace engine
