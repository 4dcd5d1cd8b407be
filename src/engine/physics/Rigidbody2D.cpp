/*
 * Each setter stores its value in the component, so it holds with or without a Box2D body, and
 * most pass it on at once when a body exists. Settings that Box2D does not handle alone go through
 * the current world, either by a direct call or by raising a counter or flag that makes it look
 * again at its cached lists.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/GameObject.h"

namespace engine {

Rigidbody2D::Rigidbody2D() = default;

// Defined here because `unique_ptr` can only delete `Body` where that type is complete. ForgetBody
// runs even when no Box2D body is left.
Rigidbody2D::~Rigidbody2D() {
  if (PhysicsWorld::Impl* w = World()) {
    if (body_ && body_->body) w->RemoveBody(*this);
    w->ForgetBody(*this);
  }
}

void Rigidbody2D::OnEnable() {
  if (PhysicsWorld::Impl* w = World()) w->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
  if (PhysicsWorld::Impl* w = World(); w && body_ && body_->body) w->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type_ == type) return;
  type_ = type;
  if (PhysicsWorld::Impl* w = World(); w && body_ && body_->body) w->ApplyType(*this);
}

void Rigidbody2D::SetMass(float mass) {
  // Box2D takes no massless dynamic body.
  mass_ = std::max(mass, 1e-4f);
  if (PhysicsWorld::Impl* w = World(); w && body_ && body_->body) w->ApplyMass(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_ && body_->body) body_->body->SetGravityScale(scale);
}

void Rigidbody2D::SetLinearDamping(float damping) {
  linearDamping_ = std::max(damping, 0.0f);
  if (body_ && body_->body) body_->body->SetLinearDamping(linearDamping_);
}

void Rigidbody2D::SetHorizontalDamping(float damping) {
  horizontalDamping_ = std::max(damping, 0.0f);
  if (PhysicsWorld::Impl* w = World()) ++w->dampingChanges;
}

void Rigidbody2D::SetAngularDamping(float damping) {
  angularDamping_ = std::max(damping, 0.0f);
  if (body_ && body_->body) body_->body->SetAngularDamping(angularDamping_);
}

Vector2 Rigidbody2D::Velocity() const {
  // The live body's value wins, since steps change it without updating `velocity_`.
  if (!body_ || !body_->body) return velocity_;
  const b2Vec2 v = body_->body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  velocity_ = v;
  if (body_ && body_->body) body_->body->SetLinearVelocity({v.x, v.y});
  if (PhysicsWorld::Impl* w = World()) ++w->velocityChanges;
}

float Rigidbody2D::AngularVelocity() const {
  if (!body_ || !body_->body) return angularVelocity_;
  // Box2D works in radians: pi per second reads as 180 here.
  return body_->body->GetAngularVelocity() * Mathf::Rad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (body_ && body_->body) body_->body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
  if (PhysicsWorld::Impl* w = World()) ++w->velocityChanges;
}

void Rigidbody2D::SetContinuousCollision(bool continuous) {
  continuous_ = continuous;
  if (body_ && body_->body) body_->body->SetBullet(continuous);
}

void Rigidbody2D::AddForce(Vector2 force) {
  force_ += force;
  // Without this flag the next step would not look at `force_`.
  if (PhysicsWorld::Impl* w = World()) w->forcesPending = true;
}

void Rigidbody2D::SetConstraints(std::uint32_t constraints) {
  // XOR leaves the bits that differ: going from 1 to 5 gives 4, a rotation change; from 1 to 3
  // gives 2, so the body is left alone.
  const bool rotationChanged = ((constraints ^ constraints_) & FreezeRotation) != 0;
  constraints_ = constraints;
  if (PhysicsWorld::Impl* w = World()) ++w->bodyChanges;  // the world's list of held bodies
  if (!rotationChanged) return;
  if (PhysicsWorld::Impl* w = World(); w && body_ && body_->body) {
    body_->body->SetFixedRotation((constraints_ & FreezeRotation) != 0);
    // Must follow SetFixedRotation, which makes Box2D recompute the mass from fixture densities
    // and so loses the one set.
    w->ApplyMass(*this);
  }
}

Vector2 Rigidbody2D::Position() const { return transform().Position().xy(); }

}  // namespace engine
