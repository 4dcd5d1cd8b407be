#pragma once

// Box2D shapes of colliders (engine side only).

#include <box2d/box2d.h>

#include "engine/physics/Collider2D.h"

namespace engine {

class Transform;

// The shape of `collider` in the space of the body placed at `bodySpace`'s world pose. Bad polygons are
// logged and replaced by their convex hull or a box of the same bounds.
class ColliderShape {
 public:
  ColliderShape(const Collider2D& collider, const Transform& bodySpace);
  const b2Shape& Shape() const;

 private:
  void MakeCircle(const CircleCollider2D& c, const Transform& bodySpace);
  void MakeBox(const BoxCollider2D& c, const Transform& bodySpace);
  void MakePolygon(const PolygonCollider2D& c, const Transform& bodySpace);
  void MakeBounds(const b2Vec2* points, int count);

  b2CircleShape circle_;
  b2PolygonShape polygon_;
  bool isCircle_ = false;
};

}  // namespace engine
