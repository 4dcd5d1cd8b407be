#pragma once

#include <set>
#include <string>

#include "engine/scene/Math.h"
#include "engine/ui/FocusNavigator.h"

namespace engine {

class InputSystem;

// Keys and pad buttons as the player's hands. On a play field, Space, Return or the pad's A hold a
// finger at the field's press point; while it is held, Left and Right (A and D, the d-pad, the left
// stick) swing the pull from straight down to the full tilt and back, and Down pulls straight down;
// letting go releases the finger there. Elsewhere the arrows, Tab and the d-pad or stick move the UI's
// focus and the same buttons press the focused button. Escape and the pad's B press a cancel
// shortcut, the pad's Start a pause shortcut, wherever they are.
class DeviceControls {
 public:
  // A held tilt key swings the pull from straight down to the full tilt in this time; the stick does it
  // in proportion to how far it leans past its dead zone.
  static constexpr float kSecondsToFullTilt = 0.5f;
  static constexpr float kStickDeadZone = 0.25f;
  // The stick steps the focus once it leans this far, and again after coming back inside the lower one.
  static constexpr float kStickStep = 0.5f;
  static constexpr float kStickRearm = 0.3f;

  explicit DeviceControls(InputSystem& input) : input_(input) {}

  void Key(const std::string& name, bool down);
  void PadButton(const std::string& name, bool down);
  void PadAxis(const std::string& name, float value);
  // Once a frame after the events, with the frame's real seconds: aims the held finger.
  void Tick(float unscaledDelta);

  bool HoldsFinger() const { return !holders_.empty(); }
  // Degrees from straight down towards the lower left, up to the play field's full tilt.
  float Tilt() const { return tilt_; }

 private:
  enum class Action { None, Finger, Left, Right, Up, Down, Next, Cancel, Pause };
  static Action KeyAction(const std::string& name);
  static Action PadAction(const std::string& name);
  void Act(Action action, const std::string& source, bool down);
  void Press(const std::string& source);
  void Release(const std::string& source);
  // A direction pressed: aims while the finger is held, moves the focus in menus.
  void Steer(FocusNavigator::Direction direction);
  void StickSteps();
  void Aim();

  InputSystem& input_;
  std::set<std::string> holders_;  // the keys and pad buttons holding the finger
  std::set<std::string> left_;
  std::set<std::string> right_;
  Vector2 stick_{};  // the left stick, y positive downwards
  bool stickArmed_ = true;
  Vector2 pressPoint_{};
  float pullLength_ = 0.0f;
  float fullTilt_ = 0.0f;
  float tilt_ = 0.0f;
};

}  // namespace engine
