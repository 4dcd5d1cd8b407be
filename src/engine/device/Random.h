#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's one uniform generator, seedable so that runs repeat.
class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
  void Seed(std::uint32_t seed) { gen_.seed(seed); }
  // Uniform in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform whole number in [min, max], both ends included.
  int RangeInclusive(int min, int max);
  std::mt19937& Generator() { return gen_; }

  // The current engine's generator.
  static Random& Global();

 private:
  std::mt19937 gen_;
};

}  // namespace engine
