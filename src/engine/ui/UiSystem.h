#pragma once

#include <string_view>

#include "engine/loop/Subsystem.h"
#include "engine/scene/Math.h"

namespace engine {

class GameObject;

// Dispatches the pointer to widgets: hit tests from the topmost visible widget down (later in the
// hierarchy is on top); inactive widgets and those under inactive parents receive nothing.
class UiSystem : public Subsystem {
 public:
  static UiSystem* Current();
  // Pointer events in screen pixels (origin bottom left), as the input system reports them.
  void PointerDown(Vector2 screen);
  void PointerUp(Vector2 screen);
  // The topmost widget object under a screen point that receives the pointer, or none.
  GameObject* HitTest(Vector2 screen) const;
  // A press and release at the centre of the named button (object name or slash path), through hit
  // testing. False when it is not a visible button there.
  bool ClickButton(std::string_view nameOrPath);
};

}  // namespace engine
