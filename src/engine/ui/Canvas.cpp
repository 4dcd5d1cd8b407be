/*
 * Works out how many screen pixels one reference pixel covers, and lists the interface's objects
 * from bottom to top for drawing and hit testing. Scale and size are computed from the engine's
 * screen on each call, so a resize shows at the next call with nothing to refresh. The draw list
 * starts from enabled, running canvases that have no canvas above them, sorts those, then walks
 * each one's hierarchy. With no current engine the list is empty and the reference resolution
 * stands in for the screen.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

Vector2 ScreenSize(const Vector2& fallback) {
  const Engine* engine = Engine::CurrentOrNull();
  if (!engine) return fallback;
  return {static_cast<float>(engine->ScreenWidth()), static_cast<float>(engine->ScreenHeight())};
}

bool Runs(const GameObject& go) { return !go.IsDestroyed() && go.ActiveInHierarchy(); }

// Whether an ancestor (not the object itself) carries a canvas: nested canvases draw with their parent.
bool UnderAnotherCanvas(const GameObject& go) {
  for (const Transform* t = go.transform().Parent(); t; t = t->Parent())
    if (t->gameObject().GetComponent<Canvas>()) return true;
  return false;
}

// An inactive or destroyed object drops its whole subtree. Testing ActiveSelf is enough here
// because the caller has checked the canvas with ActiveInHierarchy and the walk passes through
// active parents.
void AppendActiveSubtree(GameObject& go, std::vector<GameObject*>& out) {
  if (!go.ActiveSelf() || go.IsDestroyed()) return;
  out.push_back(&go);
  for (Transform* child : go.transform().Children()) AppendActiveSubtree(child->gameObject(), out);
}

}  // namespace

Canvas* Canvas::Main() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  for (Component* c : engine->scene().Registered<Canvas>())
    if (c->Enabled() && Runs(c->gameObject())) return static_cast<Canvas*>(c);
  return nullptr;
}

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  // In logarithms opposite ratios cancel: a 2160 x 960 screen against 1080 x 1920 gives 1 and -1,
  // so a match of 0.5 yields 0 and a scale of 1, where a plain average of 2 and 0.5 would give
  // 1.25.
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  return std::exp2(logWidth + (logHeight - logWidth) * Mathf::Clamp01(match));
}

float Canvas::ExpandScaleFor(Vector2 screen, Vector2 reference) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  // A 1080 x 2400 screen against 1080 x 1920 gives min(1, 1.25) = 1, so the canvas becomes 1080 x
  // 2400.
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::ScaleFactor() const {
  const Vector2 screen = ScreenSize(referenceResolution);
  return expand ? ExpandScaleFor(screen, referenceResolution)
                : ScaleFor(screen, referenceResolution, matchWidthOrHeight);
}

Vector2 Canvas::CanvasSize() const { return ScreenSize(referenceResolution) / ScaleFactor(); }

std::vector<GameObject*> Canvas::ObjectsInDrawOrder() {
  std::vector<GameObject*> out;
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return out;
  std::vector<Canvas*> canvases;
  for (Component* c : engine->scene().Registered<Canvas>())
    if (c->Enabled() && Runs(c->gameObject()) && !UnderAnotherCanvas(c->gameObject()))
      canvases.push_back(static_cast<Canvas*>(c));
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : canvases) AppendActiveSubtree(c->gameObject(), out);
  return out;
}

}  // namespace engine
