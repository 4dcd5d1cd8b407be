#pragma once

#include "engine/scene/Component.h"

namespace game {

// Starts the managers in their fixed order when the scene is created, and lays out the stages when the
// scene starts running.
class ScriptManager : public engine::Component {
 public:
  void OnCreate() override;
  void Start() override;
};

}  // namespace game
