#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

// The root of the user interface: scales a reference resolution to the screen. Widgets are drawn after
// the world, in hierarchy order (later siblings on top).
class Canvas final : public Component {
 public:
  using RegistryKind = Canvas;
  Vector2 referenceResolution{1080.0f, 1920.0f};
  // 0 matches the width, 1 the height, in between blends them (logarithmically).
  float matchWidthOrHeight = 0.5f;
  // Instead of matching: the whole reference resolution always fits, and the canvas grows along the
  // screen's longer side (a layout made for the reference shape holds on any screen).
  bool expand = false;
  // Canvases draw (and take the pointer) in this order, lowest first; ties by creation order.
  int sortingOrder = 0;

  // The first active canvas in creation order, or none.
  static Canvas* Main();
  // Screen pixels per reference pixel for a screen size, blending the width and height ratios
  // logarithmically by `match`.
  static float ScaleFor(Vector2 screen, Vector2 reference, float match);
  // Screen pixels per reference pixel that fit all of `reference` on `screen`.
  static float ExpandScaleFor(Vector2 screen, Vector2 reference);
  // Every object active in the hierarchy under the active canvases, in draw order (bottom first):
  // canvases by sorting order, then depth first with parents before children and earlier siblings
  // first. Hit testing walks the same list from the end.
  static std::vector<GameObject*> ObjectsInDrawOrder();
  // Reference pixels to screen pixels.
  float ScaleFactor() const;
  // The canvas size in reference pixels after scaling to the screen (one axis may exceed the reference).
  Vector2 CanvasSize() const;
};

}  // namespace engine
