/*
 * Counts each requested buzz and, in the browser build alone, passes it on to the page's script.
 */
#include "engine/device/Haptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <atomic>

// The page's side (web/page.js).
#ifdef __EMSCRIPTEN__
EM_JS(void, PageVibrate, (int milliseconds), { Module.tolvaneVibrate(milliseconds); });
#endif

namespace engine {

namespace {

std::atomic<int> gPulses{0};

}  // namespace

void Haptics::Pulse(int milliseconds) {
  // Zero and negative lengths return before the count, so PulseCount leaves them out.
  if (milliseconds <= 0) return;
  ++gPulses;
#ifdef __EMSCRIPTEN__
  PageVibrate(milliseconds);
#endif
}

int Haptics::PulseCount() { return gPulses; }

}  // namespace engine
