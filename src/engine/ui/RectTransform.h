#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

// Places a widget inside its parent's rectangle (or the canvas): anchors as fractions of the parent,
// and the corner offsets of the lower-left and upper-right corners from their anchors, in reference
// pixels (the canvas's 1080 x 1920). Children without a RectTransform fill their parent.
class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 offsetMin{-50.0f, -50.0f};
  Vector2 offsetMax{50.0f, 50.0f};
  Vector2 pivot{0.5f, 0.5f};

  // A rectangle of `size` centred `position` away from the anchor point.
  void Place(Vector2 anchor, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = anchor;
    offsetMin = {position.x - size.x * 0.5f, position.y - size.y * 0.5f};
    offsetMax = {position.x + size.x * 0.5f, position.y + size.y * 0.5f};
  }
  // Fills the parent, inset by `inset` reference pixels on every side.
  void Stretch(float inset = 0.0f) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    offsetMin = {inset, inset};
    offsetMax = {-inset, -inset};
  }
  void SetOffsets(Vector2 lowerLeft, Vector2 upperRight) {
    offsetMin = lowerLeft;
    offsetMax = upperRight;
  }

  struct Rect {
    float x, y, w, h;  // bottom-left corner and size
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vector2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  };
  // The rectangle in reference pixels of the canvas (origin bottom left).
  Rect CanvasRect() const;
  // The rectangle in screen pixels (origin bottom left).
  Rect ScreenRect() const;
};

}  // namespace engine
