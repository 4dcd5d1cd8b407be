/*
 * Turns named key, button and stick events into either a simulated finger or moves of the UI
 * focus. Key and PadButton map a name to an action and Act carries it out; Press and Steer choose
 * between the two by whether a finger is held and whether the UI reports a play field. A held
 * finger is driven through InputSystem's FingerDown, FingerMove and FingerUp, with Tick turning
 * the pull a little each frame while a direction is held.
 */
#include "engine/input/DeviceControls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

using Direction = FocusNavigator::Direction;

// The stick's lean past its dead zone, from -1 to 1.
float StickTilt(float x) {
  // Rescales the range beyond the dead zone to 0 to 1, so the swing starts from nothing at its
  // edge: -0.625 gives (0.625 - 0.25) / 0.75 = 0.5, returned as -0.5.
  const float lean = (std::abs(x) - DeviceControls::kStickDeadZone) / (1.0f - DeviceControls::kStickDeadZone);
  return lean <= 0.0f ? 0.0f : std::copysign(std::min(lean, 1.0f), x);
}

}  // namespace

DeviceControls::Action DeviceControls::KeyAction(const std::string& name) {
  if (name == "Space" || name == "Return" || name == "KeypadEnter") return Action::Finger;
  if (name == "LeftArrow" || name == "A") return Action::Left;
  if (name == "RightArrow" || name == "D") return Action::Right;
  if (name == "UpArrow" || name == "W") return Action::Up;
  if (name == "DownArrow" || name == "S") return Action::Down;
  if (name == "Tab") return Action::Next;
  if (name == "Escape") return Action::Cancel;
  return Action::None;
}

DeviceControls::Action DeviceControls::PadAction(const std::string& name) {
  if (name == "a") return Action::Finger;
  if (name == "dpleft") return Action::Left;
  if (name == "dpright") return Action::Right;
  if (name == "dpup") return Action::Up;
  if (name == "dpdown") return Action::Down;
  if (name == "b") return Action::Cancel;
  if (name == "start") return Action::Pause;
  return Action::None;
}

void DeviceControls::Key(const std::string& name, bool down) { Act(KeyAction(name), "key " + name, down); }

void DeviceControls::PadButton(const std::string& name, bool down) { Act(PadAction(name), "pad " + name, down); }

void DeviceControls::Act(Action action, const std::string& source, bool down) {
  UiSystem* ui = UiSystem::Current();
  switch (action) {
    case Action::Finger:
      if (down)
        Press(source);
      else
        Release(source);
      return;
    case Action::Left:
    case Action::Right: {
      // A set, since two sources may hold one direction: with A and LeftArrow both down, letting
      // go of one leaves the other swinging.
      std::set<std::string>& held = action == Action::Left ? left_ : right_;
      if (!down) {
        held.erase(source);
        return;
      }
      held.insert(source);
      Steer(action == Action::Left ? Direction::Left : Direction::Right);
      return;
    }
    case Action::Up:
    case Action::Down:
      if (down) Steer(action == Action::Up ? Direction::Up : Direction::Down);
      return;
    case Action::Next:
      if (down && !HoldsFinger() && ui && !ui->KeyPlayField())
        ui->Focus().Cycle(input_.KeyHeld("LeftShift") || input_.KeyHeld("RightShift"));
      return;
    case Action::Cancel:
    case Action::Pause:
      if (down && ui)
        ui->PressShortcut(action == Action::Cancel ? UiSystem::Shortcut::Cancel : UiSystem::Shortcut::Pause);
      return;
    case Action::None:
      return;
  }
}

void DeviceControls::Press(const std::string& source) {
  if (HoldsFinger()) {
    // A further source joins the hold, and the finger stays down until the last one lets go.
    holders_.insert(source);
    return;
  }
  UiSystem* ui = UiSystem::Current();
  if (!ui) return;
  const auto field = ui->KeyPlayField();
  if (!field) {
    ui->Focus().Submit();
    return;
  }
  if (input_.Held()) return;  // the mouse or a touch already holds the finger
  holders_.insert(source);
  // Copied at the press, so the whole pull keeps the same point, length and limit even if the play
  // field changes meanwhile.
  pressPoint_ = field->pressPoint;
  pullLength_ = field->area->keyPullLength;
  fullTilt_ = field->area->keyFullTilt;
  tilt_ = 0.0f;
  input_.FingerDown(pressPoint_);
}

void DeviceControls::Release(const std::string& source) {
  // A source that pressed a menu button never became a holder, so its release stops here.
  if (!holders_.erase(source) || HoldsFinger()) return;
  if (input_.Held()) input_.FingerUp(input_.MousePosition());
}

void DeviceControls::Steer(Direction direction) {
  if (HoldsFinger()) {
    // Left and right swing the pull as long as they are held (Tick); Down straightens it at once.
    if (direction == Direction::Down) {
      tilt_ = 0.0f;
      Aim();
    }
    return;
  }
  UiSystem* ui = UiSystem::Current();
  if (ui && !ui->KeyPlayField()) ui->Focus().Move(direction);
}

void DeviceControls::PadAxis(const std::string& name, float value) {
  if (name == "leftx") stick_.x = value;
  if (name == "lefty") stick_.y = value;
  if (name == "leftx" || name == "lefty") StickSteps();
}

// The stick's lean works as a d-pad press once it goes far enough, and again after it came back.
void DeviceControls::StickSteps() {
  const float lean = std::max(std::abs(stick_.x), std::abs(stick_.y));
  // The gap between the two thresholds stops a wavering stick from repeating: 0.6 steps, 0.4 does
  // nothing, 0.2 rearms, and the next 0.6 steps again.
  if (!stickArmed_) {
    stickArmed_ = lean < kStickRearm;
    return;
  }
  if (lean < kStickStep) return;
  stickArmed_ = false;
  if (std::abs(stick_.x) >= std::abs(stick_.y))
    Steer(stick_.x > 0.0f ? Direction::Right : Direction::Left);
  else if (!HoldsFinger() || std::abs(stick_.x) <= kStickDeadZone)  // aiming down and right is no straight pull
    Steer(stick_.y > 0.0f ? Direction::Down : Direction::Up);
}

void DeviceControls::Tick(float unscaledDelta) {
  if (!HoldsFinger()) return;
  if (!input_.Held()) {  // the finger was let go some other way (the mouse button)
    holders_.clear();
    return;
  }
  const float keys = (right_.empty() ? 0.0f : 1.0f) - (left_.empty() ? 0.0f : 1.0f);
  // Opposite keys cancel, and key plus stick is no faster than a key alone.
  const float swing = std::clamp(keys + StickTilt(stick_.x), -1.0f, 1.0f);
  if (swing == 0.0f) return;
  // With a full tilt of 60 degrees, a held Right over 0.1 seconds adds 1 * 60 / 0.5 * 0.1 = 12
  // degrees; Left takes it back, not below 0.
  tilt_ = std::clamp(tilt_ + swing * fullTilt_ / kSecondsToFullTilt * unscaledDelta, 0.0f, fullTilt_);
  Aim();
}

void DeviceControls::Aim() {
  // Tilt 0 gives the direction (0, -1), straight down with y upwards; a growing tilt turns it to
  // the left.
  const float radians = tilt_ * Mathf::Deg2Rad;
  input_.FingerMove(pressPoint_ + Vector2{-std::sin(radians), -std::cos(radians)} * pullLength_);
}

}  // namespace engine
