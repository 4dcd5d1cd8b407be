#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class Rigidbody2D;

// A joint between the body on this object and a connected body (or a fixed world point when none).
// It is made before the first step in which both bodies are in the world and one of them is dynamic
// (so fields set right after AddComponent count), and dropped while neither is dynamic.
class Joint2D : public Component {
 public:
  Joint2D();
  ~Joint2D() override;
  Rigidbody2D* connectedBody = nullptr;
  Vector2 anchor{};           // in this body's local space
  Vector2 connectedAnchor{};  // in the connected body's space, or world space without one
  bool enableCollision = false;

  void OnEnable() override;
  void OnDisable() override;

  struct Impl;
  Impl* Internal() const { return impl_.get(); }

 private:
  friend class PhysicsWorld;
  std::unique_ptr<Impl> impl_;
};

// A hinge (revolute joint), optionally limited. The angle is the connected body's rotation relative to
// this body's, from their angles when the joint is made.
class HingeJoint2D : public Joint2D {
 public:
  bool useLimits = false;
  float lowerAngle = 0.0f;  // degrees
  float upperAngle = 0.0f;
};

// A springy distance joint: frequency and damping ratio, with length limits. The stiffness follows the
// bodies' masses every step. A frequency of 0 makes a rigid link of length `distance`.
class SpringJoint2D : public Joint2D {
 public:
  float distance = 0.3f;      // rest length
  float frequency = 4.0f;     // Hz
  float dampingRatio = 0.1f;  // 0..1
  float minLength = 0.0f;
  float maxLength = 1e6f;
};

}  // namespace engine
