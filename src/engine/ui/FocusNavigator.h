#pragma once

#include <vector>

namespace engine {

class Button;
class UiSystem;

// The focus ring of keys and pads: one button a press can reach has the focus, the arrows move it to
// the nearest button in their direction, Tab and Shift+Tab to the next or previous in page order, and
// a key press presses it as a click would (a button that is not interactable refuses). Moving the mouse hides the ring;
// the next key then only shows it again. While a play field takes the keys there is no focus.
//
// Until the first key or pad event the focus is simply each page's first button, worked out when it is
// asked for; from then on it is kept from frame to frame. Games played by the pointer alone (the bot)
// pay nothing for it, and a replay ends the same headless or in a window.
class FocusNavigator {
 public:
  enum class Direction { Up, Down, Left, Right };

  // The ring's shape, in reference pixels of the canvas: a band a little outside the button, with a dark
  // edge each side; it reaches kRingReach beyond the button's rectangle.
  static constexpr float kRingGap = 10.0f;
  static constexpr float kRingWidth = 12.0f;
  static constexpr float kRingEdge = 4.0f;
  static constexpr float kRingReach = kRingGap + kRingWidth + kRingEdge;

  explicit FocusNavigator(UiSystem& ui) : ui_(ui) {}

  // The focused button, kept on one a press can reach (or none).
  Button* Current() { return focused_ = Pick(); }
  // The button to draw the ring around, or none while the ring is hidden.
  const Button* RingTarget() const;
  bool RingShown() const { return ringShown_; }
  void HideRing() { ringShown_ = false; }
  // A key or pad event arrived: from now on the focus is kept.
  void Engage() { engaged_ = true; }

  void Move(Direction direction);
  void Cycle(bool backwards);
  void Submit();

  // Once a frame after the input: the focus leaves a button a press can no longer reach (its page went
  // away, something covers it) for the first one that can be reached.
  void Upkeep();
  void Forget(const Button& button);
  void ForgetAll() { focused_ = nullptr; }

 private:
  // Shows a hidden ring; true when it was hidden (the key did nothing else).
  bool Reveal();
  std::vector<Button*> Candidates() const;
  // The focused button if a press can still reach it, else the page's first-focus or first button; none
  // on a play field.
  Button* Pick() const;

  UiSystem& ui_;
  Button* focused_ = nullptr;
  bool ringShown_ = true;
  bool engaged_ = false;
};

}  // namespace engine
