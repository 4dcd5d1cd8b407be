#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

// The orthographic main camera: size is half the visible height in world units. Screen points are in
// pixels with the origin at the bottom left and y up.
class Camera : public Component {
 public:
  using RegistryKind = Camera;
  float orthographicSize = 5.0f;
  Color backgroundColor = Color::Hex(0x87CEEB);

  static Camera* Main();

  // `screen.z` is the distance in front of the camera; the world point's z is the camera's z plus it.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  float ScreenWidth() const;
  float ScreenHeight() const;
};

}  // namespace engine
