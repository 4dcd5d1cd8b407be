#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

// A clickable widget: clicks on release over itself after a press on itself. Its Image (on the same
// object) is dimmed while not interactable and darkened while pressed.
class Button : public Component {
 public:
  bool interactable = true;
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t ListenerCount() const { return listeners_.size(); }
  // Calls every listener in order (what a click does).
  void Click() {
    auto listeners = listeners_;
    for (auto& l : listeners) l();
  }
  bool Pressed() const { return pressed_; }
  void SetPressed(bool pressed) { pressed_ = pressed; }

 private:
  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
};

// An invisible widget that reports presses and releases of the pointer over it (the play field).
// A press that started on it reports its release wherever the pointer is then.
class PointerArea : public Component {
 public:
  std::vector<std::function<void()>> onPointerDown;
  std::vector<std::function<void()>> onPointerUp;
};

}  // namespace engine
