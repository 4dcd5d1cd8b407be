#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

// The root of the user interface: scales a reference resolution to the screen. Widgets are drawn after
// the world, in hierarchy order (later siblings on top).
class Canvas : public Component {
 public:
  Vector2 referenceResolution{1080.0f, 1920.0f};
  // 0 matches the width, 1 the height, in between blends them (logarithmically).
  float matchWidthOrHeight = 0.5f;

  static Canvas* Main();
  // Reference pixels to screen pixels.
  float ScaleFactor() const;
  // The canvas size in reference pixels after scaling to the screen (one axis may exceed the reference).
  Vector2 CanvasSize() const;
};

}  // namespace engine
