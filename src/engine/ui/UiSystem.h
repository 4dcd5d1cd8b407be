#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/loop/Subsystem.h"
#include "engine/scene/Math.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class GameObject;
class Button;
class PointerArea;

// Dispatches the pointer to widgets: hit tests from the topmost visible widget down (later in the
// hierarchy is on top); inactive widgets and those under inactive parents receive nothing.
//
// A hit target is an object active in the hierarchy with a RectTransform and an enabled Image with
// raycastTarget, a Text with raycastTarget, a Button or a PointerArea. A press or release goes to the
// topmost hit target, or to its nearest ancestor with a Button or PointerArea; a target without either
// swallows it. A button smaller than a finger is hit a little beyond its edges too: a press on empty
// space or on a play area goes to the nearest reachable button whose touch area (its rectangle grown
// about its centre to kMinTouchTarget each way) holds the point.
//
// Keys and pads reach the widgets through the focus ring, the buttons' shortcuts, and the play field
// that takes a finger of their own.
class UiSystem : public Subsystem {
 public:
  // The smallest touch area a button has, in points of the window (the browser's CSS pixels): a
  // finger's width.
  static constexpr float kMinTouchTarget = 44.0f;

  UiSystem() : focus_(*this) {}
  static UiSystem* Current();
  // Where a press reaches the button (screen pixels, origin bottom left).
  static RectTransform::Rect TouchRect(const Button& button);
  // Pointer events in screen pixels (origin bottom left), as the input system reports them.
  void PointerDown(Vector2 screen);
  void PointerUp(Vector2 screen);
  // The topmost widget object under a screen point that receives the pointer, or none.
  GameObject* HitTest(Vector2 screen) const;
  // A press and release at the centre of the named button (object name or slash path), through hit
  // testing. False when it is not a visible button there; a button that is not interactable is reached
  // and refuses the click.
  bool ClickButton(std::string_view nameOrPath);
  // The screen centre of an active, on-screen button by name or slash path, or none.
  std::optional<Vector2> ButtonCenter(std::string_view nameOrPath) const;

  // Whether a press at the button's centre would reach it now: active, on screen and not covered (one
  // that is not interactable is reached and refuses).
  bool Reachable(const Button& button) const;
  // Every button a press can reach now, in page order (the draw order).
  std::vector<Button*> ReachableButtons() const;
  // What a key press does to a button: a click, or a refusal while it is not interactable.
  static void Press(Button& button);
  enum class Shortcut { Cancel, Pause };
  // Presses the topmost reachable button with this shortcut; false when there is none.
  bool PressShortcut(Shortcut shortcut);

  // The play field that takes the keys' finger: the topmost pointer area whose press point nothing
  // covers, with that point in screen pixels.
  struct KeyField {
    PointerArea* area;
    Vector2 pressPoint;
  };
  std::optional<KeyField> KeyPlayField() const;

  FocusNavigator& Focus() { return focus_; }
  const FocusNavigator& Focus() const { return focus_; }
  void Forget(const Button& button);

  void InputPhase() override;
  void BeforeSceneUnload() override;

 private:
  Button* FindButton(std::string_view nameOrPath) const;

  Button* pressedButton_ = nullptr;
  PointerArea* pressedArea_ = nullptr;
  // The button ClickButton aims at, and whether it clicked.
  Button* clickTarget_ = nullptr;
  bool clickTargetHit_ = false;
  FocusNavigator focus_;
};

}  // namespace engine
