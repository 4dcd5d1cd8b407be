#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/loop/Subsystem.h"
#include "engine/scene/Math.h"

namespace engine {

class DeviceControls;

// Collects the pointer, key and pad events of each frame from the window, a replay script or the bot,
// and hands pointer presses and releases to the UI. Keys and pad buttons become a finger on the play
// field or work the UI's focus ring (DeviceControls). Events injected before a frame act in that
// frame's input phase, in order.
class InputSystem : public Subsystem {
 public:
  InputSystem();
  ~InputSystem() override;
  static InputSystem* Current();

  enum class EventType { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, PadDown, PadUp, PadAxis, Click };
  struct Event {
    EventType type;
    Vector2 position{};
    std::string name;                         // key, pad button or axis; the button name/path of a click
    float value = 0.0f;                       // PadAxis: -1 to 1
    std::function<void(bool)> onResult = {};  // Click: whether the button clicked
    bool found = false;                       // PointerMove: where the pointer is first seen, not a move
  };
  void Inject(Event e) { pending_.push_back(std::move(e)); }
  void PointerDown(Vector2 p) { Inject({EventType::PointerDown, p}); }
  void PointerMove(Vector2 p) { Inject({EventType::PointerMove, p}); }
  // Where the pointer is when first seen (a window opening under it): unlike a move, it leaves the
  // focus ring alone.
  void PointerFound(Vector2 p) { Inject({EventType::PointerMove, p, {}, 0.0f, {}, true}); }
  void PointerUp(Vector2 p) { Inject({EventType::PointerUp, p}); }
  // Keys by key-code name ("Space", "LeftArrow", "A", ...); Key is a press and release in one frame.
  void KeyDown(std::string name) { Inject({EventType::KeyDown, {}, std::move(name)}); }
  void KeyUp(std::string name) { Inject({EventType::KeyUp, {}, std::move(name)}); }
  void Key(const std::string& name) {
    KeyDown(name);
    KeyUp(name);
  }
  // Pad buttons and axes by the game controller names ("a", "start", "dpleft", "leftx", ...); axes
  // from -1 to 1, y positive downwards.
  void PadButton(std::string name, bool down) {
    Inject({down ? EventType::PadDown : EventType::PadUp, {}, std::move(name)});
  }
  void PadAxis(std::string name, float value) { Inject({EventType::PadAxis, {}, std::move(name), value}); }
  // A click on a button by name or slash path, sent as a press and release at its centre; `onResult`
  // learns whether the button clicked.
  void Click(std::string nameOrPath, std::function<void(bool)> onResult = {});

  // State of the current frame.
  Vector2 MousePosition() const { return position_; }
  bool Held() const { return held_; }
  bool WentDown() const { return wentDown_; }
  bool CameUp() const { return cameUp_; }
  bool KeyWentDown(const std::string& name) const { return keysDown_.count(name) > 0; }
  bool KeyHeld(const std::string& name) const { return keysHeld_.count(name) > 0; }
  bool PadHeld(const std::string& name) const { return padHeld_.count(name) > 0; }
  float PadAxisValue(const std::string& name) const;
  const DeviceControls& Controls() const { return *controls_; }

  void InputPhase() override;

 private:
  friend class DeviceControls;
  void Handle(Event& e);
  // The one finger, from the mouse, a touch, a replay or the keys.
  void FingerDown(Vector2 p);
  void FingerMove(Vector2 p);
  void FingerUp(Vector2 p);

  std::deque<Event> pending_;
  Vector2 position_{};
  bool held_ = false;
  bool wentDown_ = false;
  bool cameUp_ = false;
  std::set<std::string> keysDown_;
  std::set<std::string> keysHeld_;
  std::set<std::string> padHeld_;
  std::map<std::string, float> axes_;
  std::unique_ptr<DeviceControls> controls_;
};

}  // namespace engine
