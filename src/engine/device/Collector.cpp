/*
 * Keeps a process-wide list of release callbacks and runs them when a collection step is asked
 * for. Caches add themselves with Register and leave with the handle it returned.
 */
#include "engine/device/Collector.h"

#include <algorithm>
#include <mutex>

namespace engine {

namespace {
struct State {
  std::mutex mutex;
  std::vector<std::pair<int, Collector::Releaser>> releasers;
  std::uint64_t timeSlice = 0;
  int nextHandle = 1;
  int steps = 0;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void Collector::SetIncrementalTimeSlice(std::uint64_t nanoseconds) { S().timeSlice = nanoseconds; }
std::uint64_t Collector::IncrementalTimeSlice() { return S().timeSlice; }

void Collector::CollectIncremental(std::uint64_t budgetNanoseconds) {
  std::vector<Releaser> work;
  {
    std::lock_guard lock(S().mutex);
    ++S().steps;
    // The callbacks are copied so that they run without the lock; one that calls Register or
    // Unregister would otherwise deadlock on it.
    for (auto& [handle, fn] : S().releasers) work.push_back(fn);
  }
  for (auto& fn : work) fn(budgetNanoseconds);
}

int Collector::StepsRun() { return S().steps; }

int Collector::Register(Releaser releaser) {
  std::lock_guard lock(S().mutex);
  // Handles count up from 1 and are not reused after Unregister.
  const int handle = S().nextHandle++;
  S().releasers.emplace_back(handle, std::move(releaser));
  return handle;
}

void Collector::Unregister(int handle) {
  std::lock_guard lock(S().mutex);
  std::erase_if(S().releasers, [handle](const auto& r) { return r.first == handle; });
}

}  // namespace engine
