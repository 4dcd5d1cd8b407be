#pragma once

#include <string_view>

#include "engine/scene/Math.h"

namespace engine {

// The pointer and keys of the current frame. The pointer is the mouse, the first touch, or the finger
// that keys and pad buttons hold on the play field.
class Input {
 public:
  static Vector2 MousePosition();  // screen pixels, origin bottom left
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);  // went down this frame
  static bool GetMouseButtonUp(int button);    // came up this frame
  // Whether the key with this key-code name ("Space", "Escape", "M", "F11", ...) went down this frame.
  // Throws std::invalid_argument for a name that is not a key code.
  static bool GetKeyDown(std::string_view keyCodeName);
  // Whether the name is a key code: "A".."Z", "Alpha0".."Alpha9", "Keypad0".."Keypad9", "F1".."F15",
  // "Space", "Escape", "Return", "LeftArrow", ... The window reports keys by these names.
  static bool IsKeyCodeName(std::string_view name);
  // Game controller buttons and axes by their usual names: "a", "b", "x", "y", "back", "guide",
  // "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft",
  // "dpright", "misc1", "paddle1".."paddle4", "touchpad"; "leftx", "lefty", "rightx", "righty",
  // "lefttrigger", "righttrigger".
  static bool IsPadButtonName(std::string_view name);
  static bool IsPadAxisName(std::string_view name);
};

}  // namespace engine
