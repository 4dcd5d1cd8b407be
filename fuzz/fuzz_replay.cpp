// Replay files: any bytes either give events the runner can play as they are or one printable error.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/NumberText.h"
#include "app/ReplayScript.h"

// Parses the input against fixed bounds and checks whichever outcome results: an error with its
// prefix and no events, or events in frame order with usable positions, names and values.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const app::ReplayBounds bounds{540, 960};
  const app::ReplayParse parse = app::ParseReplay(text, bounds);
  if (!parse.error.empty()) {
    if (!parse.events.empty() || parse.error.rfind("input:", 0) != 0) std::abort();
    for (char c : parse.error)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
    return 0;
  }
  // Starting at zero also rejects a negative first frame; equal frames are allowed.
  std::int64_t previous = 0;
  for (const app::ReplayEvent& e : parse.events) {
    if (e.frame < previous || e.frame > app::kMaxFrame) std::abort();
    previous = e.frame;
    const bool pointer = e.kind == app::ReplayEvent::Kind::Press || e.kind == app::ReplayEvent::Kind::Move ||
                         e.kind == app::ReplayEvent::Kind::Release;
    // Positions may stray one full screen beyond each edge: x from -540 to 1080 here.
    if (pointer &&
        (!std::isfinite(e.position.x) || !std::isfinite(e.position.y) || e.position.x < -bounds.width ||
         e.position.x > 2 * bounds.width || e.position.y < -bounds.height || e.position.y > 2 * bounds.height))
      std::abort();
    if (!pointer && e.name.empty()) std::abort();
    // Negating the range test makes NaN fail too, as its comparisons are false.
    if (e.kind == app::ReplayEvent::Kind::Axis && !(e.value >= -1.0f && e.value <= 1.0f)) std::abort();
  }
  return 0;
}
