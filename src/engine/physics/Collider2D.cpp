/*
 * Puts the collider's shape into the physics world on enable and takes it out on disable. Setters
 * store their value first, since the world reads the fields whenever it creates the fixture;
 * without a live fixture they do no more. With one, friction, bounciness and density are written
 * to it directly, while other changes recreate it.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"

namespace engine {

Collider2D::Collider2D() = default;

Collider2D::~Collider2D() {
  if (PhysicsWorld::Impl* w = World()) {
    // Removal may queue leaves that name this collider, so Purge has to come after it to blank
    // them before delivery.
    if (fixture_ && fixture_->fixture) w->RemoveCollider(*this);
    w->Purge(*this);
  }
}

void Collider2D::OnEnable() {
  if (PhysicsWorld::Impl* w = World()) w->AddCollider(*this);
}

void Collider2D::OnDisable() {
  if (PhysicsWorld::Impl* w = World(); w && fixture_ && fixture_->fixture) w->RemoveCollider(*this);
}

void Collider2D::Rebuild() {
  PhysicsWorld::Impl* w = World();
  if (!w || !fixture_ || !fixture_->fixture) return;
  // Keeping the remembered pairs means a collider still touching after the rebuild gets no second
  // enter.
  w->RemoveCollider(*this, /*keepContacts=*/true);
  w->AddCollider(*this);
}

// A touch changes kind: the touches it had end with their leave and the new kind begins afresh.
void Collider2D::ChangeKind() {
  PhysicsWorld::Impl* w = World();
  if (!w || !fixture_ || !fixture_->fixture) return;
  w->RemoveCollider(*this);
  w->AddCollider(*this);
}

void Collider2D::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ChangeKind();
}

void Collider2D::SetMeetsTriggers(bool meets) {
  if (meetsTriggers_ == meets) return;
  meetsTriggers_ = meets;
  ChangeKind();
}

void Collider2D::SetOffset(Vector2 offset) {
  offset_ = offset;
  Rebuild();
}

void Collider2D::SetFriction(float friction) {
  friction_ = friction;
  if (fixture_ && fixture_->fixture) fixture_->fixture->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  if (fixture_ && fixture_->fixture) fixture_->fixture->SetRestitution(bounciness);
}

void Collider2D::SetDensity(float density) {
  density_ = density < 0.0f ? 0.0f : density;
  if (!fixture_ || !fixture_->fixture) return;
  fixture_->fixture->SetDensity(density_);
  // Box2D does not update a body's mass data on SetDensity, so centre and inertia are worked out
  // again here.
  if (fixture_->rigidbody)
    if (PhysicsWorld::Impl* w = World()) w->ApplyMass(*fixture_->rigidbody);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
  // A live fixture already knows its body; the walk up the parents serves a collider outside the
  // world.
  if (fixture_ && fixture_->fixture) return fixture_->rigidbody;
  for (const Transform* t = &transform(); t; t = t->Parent())
    for (Rigidbody2D* rb : t->gameObject().GetComponents<Rigidbody2D>())
      if (rb->IsActiveAndEnabled()) return rb;
  return nullptr;
}

}  // namespace engine
