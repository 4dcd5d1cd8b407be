#pragma once

#include <memory>

#include "engine/loop/Subsystem.h"
#include "engine/scene/Math.h"

namespace engine {

class Engine;

// The 2D physics world of the running scene (on Box2D). Steps only inside the engine's fixed steps, so
// a time scale of 0 stops it. After each step: poses written back, then contacts delivered in the order
// reported (trigger enter, trigger leave, collision enter) to the components of both objects involved.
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
