#pragma once

namespace engine {

class Scene;

// A facility driven by the frame loop (physics, input, cameras, drawing, sound). Every hook is optional;
// they run in the frame order documented in Engine.h.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // One fixed step of `dt` scaled seconds, after every FixedUpdate hook.
  virtual void FixedStep(float /*dt*/) {}
  // Input of this frame: events, then UI dispatch.
  virtual void InputPhase() {}
  // After every LateUpdate hook (the follow camera moves here).
  virtual void AfterLateUpdate() {}
  // Draws the frame.
  virtual void Draw() {}
  // Before the objects of a scene are destroyed by a load, and after the new scene is built.
  virtual void BeforeSceneUnload() {}
  virtual void AfterSceneLoad() {}
};

}  // namespace engine
