#pragma once

#include <cstdint>
#include <random>

namespace engine {

// A small non-cryptographic generator, for values that need to look random but protect nothing.
class PseudoRandom {
 public:
  explicit PseudoRandom(std::uint64_t seed) : gen_(seed) {}
  // Seeded from the high-resolution clock, so two generators made in a row differ.
  static PseudoRandom FromClock();

  // Uniform in [0, bound); bound must be positive.
  int Below(int bound);

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
