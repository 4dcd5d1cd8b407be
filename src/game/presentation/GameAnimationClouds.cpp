// GameAnimation: the cloud layer, shuffled into a row at start-up and drifted with a wrap-around.
#include "game/presentation/GameAnimation.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/device/Random.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameAssets.h"
#include "game/core/Lookup.h"

namespace game {

// Fills slots 1 to 5 of `placed` with the set numbers 1 to 5 in random order, redrawing until a
// number is new. The zeros in unfilled slots never match, because draws start at 1. The row starts
// at local x 0.
void GameAnimation::PositionClouds() {
  std::vector<int> placed(6, 0);
  float p = 0.0f;
  for (int index = 1; index <= 5; ++index) {
    int a = 0;
    do {
      a = engine::Random::Global().RangeInclusive(1, 5);
    } while (std::find(placed.begin(), placed.end(), a) != placed.end());
    placed[static_cast<std::size_t>(index)] = a;
    const std::string set = Game->nme_CloudSet + std::to_string(a);
    if (engine::Transform* clouds = FindChecked(Game->trans_foreGroundCloudPar, {set}))
      clouds->SetLocalPosition({p, 0.0f, 0.0f});
    // Advances even when a cloud is not found, so the others keep their places.
    p += CloudPosInterval;
  }
}

void GameAnimation::CloudAnimation() {
  for (engine::Transform* cloud : Game->trans_foreGroundCloudPar->Children()) {
    cloud->Translate(engine::Vector3{-1.0f, 0.0f, 0.0f} * engine::Time::DeltaTime() * cloudMoveSpeed * 2.0f);
    engine::Vector3 local = cloud->LocalPosition();
    // Adding five intervals, the length of the row, keeps the overshoot and so the spacing: with
    // an interval of 20, x = -50.5 becomes 49.5.
    if (local.x < -50.0f) {
      local.x += CloudPosInterval * 5.0f;
      cloud->SetLocalPosition(local);
    }
  }
}

}  // namespace game
