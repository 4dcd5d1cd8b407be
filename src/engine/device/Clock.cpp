/*
 * Reads the system clock, or returns the fixed time while one is set.
 */
#include "engine/device/Clock.h"

#include <chrono>

namespace engine {

double Clock::UtcSeconds() const {
  if (fixed_) return *fixed_;
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
