#pragma once

namespace game {

// The in-game tutorial's steps, numbered in the order the tutorial runs them. Panel 1 says "hold", panel
// 2 "let go", panel 3 "drag to the full tilt"; GO_CharacterMovement moves from step to step.
enum class TutorialStep {
  Hold = 1,          // panel 1: paused until the finger goes down, then the character bobs in the rubber
  LetGoToJump = 2,   // panel 2, paused: the character rose fast with the finger down; a release jumps
  Jumping = 3,       // running until the character starts to fall
  Tilt = 4,          // panel 3, paused until the finger holds the full tilt
  TiltHeld = 5,      // running while the full tilt is held
  LetGoToSlide = 6,  // panel 2, paused: the character rose fast at full tilt; a release slides
  Sliding = 7,       // running; releases do nothing until the first point ends the tutorial
};

}  // namespace game
