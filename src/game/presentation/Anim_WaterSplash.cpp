/*
 * Writes one log line per call, the local x as FormatFloat gives it.
 */
#include "game/presentation/Anim_WaterSplash.h"

#include "engine/device/Log.h"
#include "engine/scene/Transform.h"
#include "game/core/Format.h"

namespace game {

void Anim_WaterSplash::SplashWater() { engine::Log::Info(FormatFloat(transform().LocalPosition().x)); }

}  // namespace game
