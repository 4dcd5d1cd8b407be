#include "engine/device/Random.h"

#include "engine/loop/Engine.h"

namespace engine {

float Random::Range(float min, float max) {
  // Both ends can come out: u runs over [0, 1] inclusive.
  const double u = static_cast<double>(gen_()) / static_cast<double>(std::mt19937::max());
  return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

int Random::RangeInclusive(int min, int max) {
  if (max < min) return min;
  std::uniform_int_distribution<int> dist(min, max);
  return dist(gen_);
}

Random& Random::Global() { return Engine::Current().random(); }

}  // namespace engine
