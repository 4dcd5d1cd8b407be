/*
 * Ramps the label's opacity in a straight line between minAlpha and maxAlpha, up and then down,
 * while the red, green and blue read in Start stay as they were.
 */
#include "game/presentation/Anim_TapToPlay.h"

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

void Anim_TapToPlay::Start() {
  alphazxc = minAlphaZ = minAlpha;
  maxAlphaZ = maxAlpha;
  // The default 100 becomes 1.0 per second, so climbing from 0.1 to 0.9 takes about 0.8 seconds.
  timerAlphaZ = timerAlpha / 100.0f;
  label = gameObject().GetComponent<engine::Text>();
  rezcolor = label->color;
}

void Anim_TapToPlay::FixedUpdate() {
  const float dt = engine::Time::DeltaTime();
  if (!timertr) {
    minAlphaZ += timerAlphaZ * dt;
    alphazxc = minAlphaZ;
    if (minAlphaZ >= maxAlpha) {
      // The fall starts in this same step.
      timertr = true;
      minAlphaZ = minAlpha;
    }
  }
  if (timertr) {
    maxAlphaZ -= timerAlphaZ * dt;
    alphazxc = maxAlphaZ;
    if (maxAlphaZ <= minAlpha) {
      timertr = false;
      maxAlphaZ = maxAlpha;
    }
  }
  label->color = {rezcolor.r, rezcolor.g, rezcolor.b, alphazxc};
}

}  // namespace game
