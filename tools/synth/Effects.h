#pragma once

#include "Clip.h"

namespace synth {

// One-shot effect clips; `variant` (0..2) picks one of three takes where the game has several.
Clip MakeJump(int variant);
Clip MakeWee(int variant);
Clip MakeEarned();
Clip MakeComment();
Clip MakeSplash(int variant);
Clip MakeCollision();
Clip MakeBroken();
Clip MakeBuy();
Clip MakeClick();

}  // namespace synth
