#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class GameAssets;

// The character: turns the finger into jumps and slides, draws the aiming aids, runs the in-game
// tutorial's steps and reports the character's contacts to the gameplay controller.
class GO_CharacterMovement : public engine::Component {
 public:
  GameAssets* Game = nullptr;
  engine::Rigidbody2D* Character = nullptr;
  engine::Vector2 firstPress{};
  engine::Vector2 secondPress{};

  // Pointer handlers of the play area: press -> isButtonDown; release -> isMoved, then isButtonUp.
  void isButtonDown();
  void isMoved();
  void isButtonUp();

  void Jump();
  void Move(float distance);

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(engine::Collider2D& other) override;

 private:
  void Listener_Character();
  void UpdateArrowGuide();
  // The world point of the first press at `depth` in front of the main camera.
  engine::Vector3 FirstPressWorldPoint(float depth) const;
  float GuideAngle();
  float VerticalVelocity() const;
  bool IsEvenFrame() const;
  // Records the release point and returns the slide strength of the drag.
  float ReadRelease();
  // Whether the character, having jumped, lies still in the band: held there on two even frames running.
  bool SettledSinceJump();

  // Even frames in a row, since the last jump, on which the character did not move up or down.
  int stillFramesSinceJump_ = 0;
};

}  // namespace game
