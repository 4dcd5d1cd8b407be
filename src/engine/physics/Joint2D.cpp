#include "engine/physics/Joint2D.h"

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

Joint2D::Joint2D() = default;

Joint2D::~Joint2D() {
  if (PhysicsWorld::Impl* w = World()) w->RemoveJoint(*this);
}

// The joint itself is made before the next step, once both bodies are in the world, so fields set
// right after AddComponent are taken.
void Joint2D::OnEnable() {
  if (PhysicsWorld::Impl* w = World()) w->AddJoint(*this);
}

void Joint2D::OnDisable() {
  if (PhysicsWorld::Impl* w = World()) w->RemoveJoint(*this);
}

}  // namespace engine
