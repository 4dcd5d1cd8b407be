#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

namespace game {

// Keeps the direction marker (the charge of the aim) at the foot of the guide arrow. The arrow follows
// the finger's first press on screen, so the marker stays with it however the view moves and the two
// read as one aiming aid.
class Anim_AimCharge : public engine::Component {
 public:
  engine::Transform* guide = nullptr;  // the guide arrow (set by the scene)

  void LateUpdate() override;
};

}  // namespace game
