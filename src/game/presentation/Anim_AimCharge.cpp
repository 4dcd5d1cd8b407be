/*
 * Moves its object at each late update to the guide's x and y, keeping its own z.
 */
#include "game/presentation/Anim_AimCharge.h"

#include "engine/scene/Transform.h"

namespace game {

void Anim_AimCharge::LateUpdate() {
  if (!guide) return;
  const engine::Vector3 foot = guide->Position();
  transform().SetPosition({foot.x, foot.y, transform().Position().z});
}

}  // namespace game
