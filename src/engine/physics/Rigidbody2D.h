#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Bit flags; combine with | and clear one with & ~.
enum RigidbodyConstraints2D : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 0,
  FreezePositionY = 1u << 1,
  FreezeRotation = 1u << 2,
  FreezePosition = FreezePositionX | FreezePositionY,
  FreezeAll = FreezePosition | FreezeRotation,
};

class PhysicsWorld;

// A body simulated by the physics world. Colliders on this object and its children (down to the next
// body) attach to it. Poses are written back to the transform after every step. The mass is exactly the
// one set; the centre and the rotational inertia come from its solid colliders' shapes and densities
// (no solid shape: centre at the origin and no rotation). Frozen axes are held exactly, by clamping
// around each step.
class Rigidbody2D final : public Component {
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  RigidbodyType2D BodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);
  bool IsKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
  void SetKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

  float Mass() const { return mass_; }
  void SetMass(float mass);
  float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  float LinearDamping() const { return linearDamping_; }
  void SetLinearDamping(float damping);
  // Damping of the sideways speed alone, on top of the linear damping: each step the x velocity is
  // multiplied by 1 / (1 + dt x damping), as linear damping does to both axes.
  float HorizontalDamping() const { return horizontalDamping_; }
  void SetHorizontalDamping(float damping);
  float AngularDamping() const { return angularDamping_; }
  void SetAngularDamping(float damping);

  Vector2 Velocity() const;
  void SetVelocity(Vector2 v);
  float AngularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  // Continuous force: accumulates and is applied over the next fixed step, then cleared.
  void AddForce(Vector2 force);
  Vector2 PendingForce() const { return force_; }

  // Continuous collision: a fast body is swept against moving bodies too, so it cannot pass through a
  // thin chain of them between two steps (static ones are always swept).
  bool ContinuousCollision() const { return continuous_; }
  void SetContinuousCollision(bool continuous);

  std::uint32_t Constraints() const { return constraints_; }
  void SetConstraints(std::uint32_t constraints);

  Vector2 Position() const;  // the body's world position (its transform's, between steps)

  // Engine side.
  struct Body;
  Body* Internal() const { return body_.get(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  std::unique_ptr<Body> body_;
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  float mass_ = 1.0f;
  float gravityScale_ = 1.0f;
  float linearDamping_ = 0.0f;
  float horizontalDamping_ = 0.0f;
  float angularDamping_ = 0.05f;
  Vector2 velocity_{};  // kept while the body is out of the world
  float angularVelocity_ = 0.0f;
  Vector2 force_{};
  std::uint32_t constraints_ = RigidbodyConstraints2D::None;
  bool continuous_ = false;
};

}  // namespace engine
