#pragma once

#include <deque>
#include <functional>
#include <set>
#include <string>

#include "engine/loop/Subsystem.h"
#include "engine/scene/Math.h"

namespace engine {

// Collects the pointer and key events of each frame from the window, a replay script or the bot, and
// hands pointer presses and releases to the UI. Events injected before a frame act in that frame's input
// phase, in order.
class InputSystem : public Subsystem {
 public:
  static InputSystem* Current();

  enum class EventType { PointerDown, PointerMove, PointerUp, Key, Click };
  struct Event {
    EventType type;
    Vector2 position{};
    std::string name;                         // key name or button name/path
    std::function<void(bool)> onResult = {};  // Click: whether the button clicked
  };
  void Inject(Event e) { pending_.push_back(std::move(e)); }
  void PointerDown(Vector2 p) { Inject({EventType::PointerDown, p, {}}); }
  void PointerMove(Vector2 p) { Inject({EventType::PointerMove, p, {}}); }
  void PointerUp(Vector2 p) { Inject({EventType::PointerUp, p, {}}); }
  void Key(std::string name) { Inject({EventType::Key, {}, std::move(name)}); }
  // A click on a button by name or slash path, sent as a press and release at its centre; `onResult`
  // learns whether the button clicked.
  void Click(std::string nameOrPath, std::function<void(bool)> onResult = {});

  // State of the current frame.
  Vector2 MousePosition() const { return position_; }
  bool Held() const { return held_; }
  bool WentDown() const { return wentDown_; }
  bool CameUp() const { return cameUp_; }
  bool KeyDown(const std::string& name) const { return keysDown_.count(name) > 0; }

  void InputPhase() override;

 private:
  void Handle(Event& e);

  std::deque<Event> pending_;
  Vector2 position_{};
  bool held_ = false;
  bool wentDown_ = false;
  bool cameUp_ = false;
  std::set<std::string> keysDown_;
};

}  // namespace engine
