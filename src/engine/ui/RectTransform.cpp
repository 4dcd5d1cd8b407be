#include "engine/ui/RectTransform.h"

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

using Rect = RectTransform::Rect;

// Without any canvas the screen itself is the canvas, one reference pixel per screen pixel.
Vector2 FallbackCanvasSize() {
  const Engine* engine = Engine::CurrentOrNull();
  if (!engine) return {1080.0f, 1920.0f};
  return {static_cast<float>(engine->ScreenWidth()), static_cast<float>(engine->ScreenHeight())};
}

const Canvas* CanvasOf(const GameObject& go) {
  if (const Canvas* c = go.GetComponentInParent<Canvas>()) return c;
  return Canvas::Main();
}

Rect FullRect(const Canvas* canvas) {
  const Vector2 size = canvas ? canvas->CanvasSize() : FallbackCanvasSize();
  return {0.0f, 0.0f, size.x, size.y};
}

// The rectangle children of `go` are placed in: its own, the canvas's, or (for objects without a
// RectTransform) the one it passes through from above.
Rect RectFor(const GameObject& go) {
  if (const Canvas* c = go.GetComponent<Canvas>()) return FullRect(c);
  if (const RectTransform* rt = go.GetComponent<RectTransform>()) return rt->CanvasRect();
  if (const Transform* parent = go.transform().Parent()) return RectFor(parent->gameObject());
  return FullRect(Canvas::Main());
}

}  // namespace

RectTransform::Rect RectTransform::CanvasRect() const {
  const GameObject& go = gameObject();
  if (const Canvas* c = go.GetComponent<Canvas>()) return FullRect(c);
  const Transform* parent = go.transform().Parent();
  const Rect p = parent ? RectFor(parent->gameObject()) : FullRect(Canvas::Main());
  const float left = p.x + p.w * anchorMin.x + offsetMin.x;
  const float bottom = p.y + p.h * anchorMin.y + offsetMin.y;
  const float right = p.x + p.w * anchorMax.x + offsetMax.x;
  const float top = p.y + p.h * anchorMax.y + offsetMax.y;
  return {left, bottom, right - left, top - bottom};
}

RectTransform::Rect RectTransform::ScreenRect() const {
  const Canvas* canvas = CanvasOf(gameObject());
  const float s = canvas ? canvas->ScaleFactor() : 1.0f;
  const Rect r = CanvasRect();
  return {r.x * s, r.y * s, r.w * s, r.h * s};
}

}  // namespace engine
