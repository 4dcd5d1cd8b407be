#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class Rigidbody2D;

// A shape in the physics world: solid, or a trigger that only reports enter and leave. Switching the
// component off takes it out of the world (a touching collider then gets its leave).
class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // Whether this collider and triggers touch at all (a trigger and this one then never report each other).
  // A shape no trigger cares about is left out of them: the physics does not test it against every
  // trigger it passes through each step.
  bool MeetsTriggers() const { return meetsTriggers_; }
  void SetMeetsTriggers(bool meets);
  Vector2 Offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  float Friction() const { return friction_; }
  void SetFriction(float friction);
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);
  // Density used for the attached body's mass distribution (the body's mass is set on the body).
  float Density() const { return density_; }
  void SetDensity(float density);

  // The body this collider belongs to: the nearest Rigidbody2D at or above its object, or none (static).
  Rigidbody2D* AttachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

  struct Fixture;
  Fixture* Internal() const { return fixture_.get(); }

 protected:
  // Rebuilds the shape in the world after a change of size or offset.
  void Rebuild();

 private:
  // Puts the shape back in the world as a new kind (trigger or not, meeting triggers or not).
  void ChangeKind();

  friend class PhysicsWorld;
  std::unique_ptr<Fixture> fixture_;
  bool isTrigger_ = false;
  bool meetsTriggers_ = true;
  Vector2 offset_{};
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;
  float density_ = 1.0f;
};

class CircleCollider2D final : public Collider2D {
 public:
  explicit CircleCollider2D(float radius = 0.5f) : radius_(radius) {}
  float Radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    Rebuild();
  }

 private:
  float radius_;
};

class BoxCollider2D final : public Collider2D {
 public:
  explicit BoxCollider2D(Vector2 size = {1.0f, 1.0f}) : size_(size) {}
  Vector2 Size() const { return size_; }
  void SetSize(Vector2 size) {
    size_ = size;
    Rebuild();
  }

 private:
  Vector2 size_;
};

// A convex polygon in the object's space. Points Box2D cannot take (too few, too many, degenerate or
// concave) are logged and replaced by their convex hull or a box of the same bounds.
class PolygonCollider2D : public Collider2D {
 public:
  explicit PolygonCollider2D(std::vector<Vector2> points = {}) : points_(std::move(points)) {}
  const std::vector<Vector2>& Points() const { return points_; }
  void SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    Rebuild();
  }

 private:
  std::vector<Vector2> points_;
};

}  // namespace engine
