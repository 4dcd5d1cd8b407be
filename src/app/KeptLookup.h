#pragma once

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace app {

// The component the scene's FindObjectOfType<T> finds, kept between frames: looked for again only after
// a scene load or when its object is no longer active, so that watching the game each frame does not
// walk every object. The game has one object of each manager's type, which lives as long as its scene.
template <class T>
class KeptLookup {
 public:
  T* Get(engine::Engine& engine) {
    if (engine.SceneLoadCount() != load_ || !found_ || !found_->gameObject().ActiveInHierarchy()) {
      load_ = engine.SceneLoadCount();
      found_ = engine.scene().FindObjectOfType<T>();
    }
    return found_;
  }

 private:
  T* found_ = nullptr;
  int load_ = -1;
};

}  // namespace app
