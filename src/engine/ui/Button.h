#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

// A clickable widget: clicks on release over itself after a press on itself. Its Image (on the same
// object) is dimmed while not interactable and darkened while pressed. A click while not interactable
// is refused: it reaches only the refusal listeners, which can show why nothing happened. Keys and pads
// reach it through the focus ring, or through a shortcut while it can be pressed.
class Button final : public Component {
 public:
  bool interactable = true;
  // Escape and the pad's B press it (back, pause and resume buttons).
  bool cancelShortcut = false;
  // The pad's Start presses it (pause and resume).
  bool pauseShortcut = false;
  // Takes the focus when its page shows; otherwise the page's first button does.
  bool firstFocus = false;

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void AddRefusalListener(std::function<void()> listener) { refusalListeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() {
    listeners_.clear();
    refusalListeners_.clear();
  }
  std::size_t ListenerCount() const { return listeners_.size(); }
  // Calls every listener in order (what a click does).
  void Click() { CallAll(listeners_); }
  // What a click does while the button is not interactable.
  void Refuse() { CallAll(refusalListeners_); }
  bool Pressed() const { return pressed_; }
  void SetPressed(bool pressed) { pressed_ = pressed; }

  void OnDestroy() override;

 private:
  static void CallAll(const std::vector<std::function<void()>>& listeners) {
    const auto copy = listeners;  // a listener may change the list
    for (const auto& l : copy) l();
  }

  std::vector<std::function<void()>> listeners_;
  std::vector<std::function<void()>> refusalListeners_;
  bool pressed_ = false;
};

// An invisible widget that reports presses and releases of the pointer over it (the play field).
// A press that started on it reports its release wherever the pointer is then.
//
// Keys and pad buttons hold a finger of their own on it: it goes down at `keyPressPoint` (fractions of
// the area's rectangle) and aims by pulling `keyPullLength` screen pixels away from there, straight
// down at first and swung towards the lower left by up to `keyFullTilt` degrees (a drag back and to
// the left, which a slingshot reads as aiming right).
class PointerArea final : public Component {
 public:
  std::vector<std::function<void()>> onPointerDown;
  std::vector<std::function<void()>> onPointerUp;
  Vector2 keyPressPoint{0.5f, 0.5f};
  float keyPullLength = 150.0f;
  float keyFullTilt = 50.0f;
};

}  // namespace engine
