#pragma once

#include "engine/scene/Component.h"

namespace engine {

// A fluid area: the trigger collider on this object. While enabled, every dynamic body overlapping it
// below the surface receives, each fixed step, an upward force of density x submerged area x |gravity|
// x gravity scale, and linear and angular drag on its submerged part. Disabled, it pushes nothing, but
// its trigger still reports enter and leave.
class BuoyancyEffector2D : public Component {
 public:
  // Height of the surface above this object's origin, in its local space.
  float surfaceLevel = 0.0f;
  float density = 1.0f;
  float linearDrag = 0.0f;
  float angularDrag = 0.0f;
  // Drag is applied only while the body moves down (a light band gives speed back on the way up).
  bool dragOnlyWhenSinking = false;
  // Drag per unit of submerged fraction: force = -linearDrag x fraction x mass x velocity.
};

}  // namespace engine
