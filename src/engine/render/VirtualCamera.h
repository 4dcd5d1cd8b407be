#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class Transform;

// Keeps the follow target at a framing point on screen, with a dead zone (fractions of the game's screen,
// Engine::ScreenArea, which may be narrower than the window) and
// damping (approximate seconds to catch up; 0 follows exactly, in the same frame).
class FramingTransposer final : public Component {
 public:
  float screenX = 0.5f;  // framing point, fraction of the screen from the left
  float screenY = 0.5f;  // from the bottom
  float deadZoneWidth = 0.0f;
  float deadZoneHeight = 0.0f;
  float horizontalDamping = 1.0f;
  float verticalDamping = 1.0f;
};

// A virtual camera that drives the main camera: its position follows the target through the framing
// component on the same object, and its lens size becomes the main camera's size. The main camera takes
// its x and y and keeps its own z. The camera subsystem steps every active one after LateUpdate on scaled
// frame time (so it stands still while paused) and snaps them to their targets when a scene is loaded.
class VirtualCamera : public Component {
 public:
  using RegistryKind = VirtualCamera;
  Transform* follow = nullptr;
  float lensOrthographicSize = 5.0f;
  FramingTransposer* Framing() const;
  // Puts the camera on its target at once (used when a scene starts).
  void SnapToTarget();

  // One follow step of `dt` scaled seconds, then drives the main camera.
  void Step(float dt);
  // The world distance the target lies outside the dead zone around the framing point (x and y).
  Vector2 Correction() const;
  // The world size this lens shows on the game's screen (the window may show more beside it).
  Vector2 VisibleSize() const;
  // Copies the position and lens to the main camera.
  void Drive() const;
};

}  // namespace engine
