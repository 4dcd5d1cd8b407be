#pragma once

#include "Clip.h"

namespace synth {

// A light, cheerful seaside loop; every note's tail wraps into the start so it loops without a seam.
Clip MakeMusic();

}  // namespace synth
