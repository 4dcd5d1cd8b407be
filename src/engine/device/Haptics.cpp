#include "engine/device/Haptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <atomic>

namespace engine {

namespace {

std::atomic<int> gPulses{0};

}  // namespace

void Haptics::Pulse(int milliseconds) {
  if (milliseconds <= 0) return;
  ++gPulses;
#ifdef __EMSCRIPTEN__
  EM_ASM({ Module.tolvaneVibrate($0); }, milliseconds);
#endif
}

int Haptics::PulseCount() { return gPulses; }

}  // namespace engine
