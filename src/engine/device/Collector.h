#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// C++ has no garbage collector: a collection step releases cached resources (rendered texts,
// rasterised art) that nothing used lately, within the time it is given.
class Collector {
 public:
  using Releaser = std::function<void(std::uint64_t budgetNanoseconds)>;
  static void SetIncrementalTimeSlice(std::uint64_t nanoseconds);
  static std::uint64_t IncrementalTimeSlice();
  static void CollectIncremental(std::uint64_t budgetNanoseconds);
  static int StepsRun();
  // Caches register what they can release; returns a handle for Unregister.
  static int Register(Releaser releaser);
  static void Unregister(int handle);
};

}  // namespace engine
