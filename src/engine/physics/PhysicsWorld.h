#pragma once

#include <memory>

#include "engine/loop/Subsystem.h"
#include "engine/scene/Math.h"

namespace engine {

class Engine;

// The 2D physics world of the running scene (on Box2D). Steps only inside the engine's fixed steps, so
// a time scale of 0 stops it. After each step: poses written back, then contacts delivered in the order
// reported (trigger enter, trigger leave, collision enter) to the components of both objects involved.
//
// Contacts: a touch starts once and (for triggers) ends once, however long it lasts; turning a body
// kinematic or dynamic, or moving it, while it touches starts nothing new. Leaves caused between steps
// (a collider disabled, an object deactivated) are delivered after the next step, before that step's
// own events. Callbacks go to every component of the object, enabled or not, but never to a destroyed
// object; a collider destroyed before its leave was delivered is forgotten on both sides. Triggers also
// see kinematic bodies, and triggers on static or kinematic bodies see each other when one is kinematic.
class PhysicsWorld : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  static PhysicsWorld* Current();

  Vector2 Gravity() const;
  void SetGravity(Vector2 gravity);
  int velocityIterations = 8;
  int positionIterations = 3;

  void FixedStep(float dt) override;
  void BeforeSceneUnload() override;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  void AdoptRunningComponents();
  std::unique_ptr<Impl> impl_;
  bool adopted_ = false;
};

}  // namespace engine
