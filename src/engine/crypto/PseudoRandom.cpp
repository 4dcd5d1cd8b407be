/*
 * Draws numbers from a 64-bit Mersenne Twister, which FromClock seeds with nanoseconds.
 */
#include "engine/crypto/PseudoRandom.h"

#include <chrono>

namespace engine {

PseudoRandom PseudoRandom::FromClock() {
  auto now = std::chrono::high_resolution_clock::now().time_since_epoch();
  return PseudoRandom(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

// The distribution includes both ends, so bound 6 gives 0 to 5.
int PseudoRandom::Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(gen_); }

}  // namespace engine
