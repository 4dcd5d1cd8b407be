#pragma once

#include <cstdint>
#include <random>

namespace engine {

// A small non-cryptographic generator, for values that need to look random but protect nothing. Its
// state is one word: seeding it costs nothing (every save makes one).
class PseudoRandom {
 public:
  explicit PseudoRandom(std::uint64_t seed)
      : gen_(static_cast<std::minstd_rand::result_type>(seed % std::minstd_rand::modulus)) {}
  // Seeded from the high-resolution clock, so two generators made in a row differ.
  static PseudoRandom FromClock();

  // Uniform in [0, bound); bound must be positive.
  int Below(int bound);

 private:
  std::minstd_rand gen_;
};

}  // namespace engine
