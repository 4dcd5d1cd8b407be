#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace {

// What the main thread pays for one change of a save-sized value, with the writer thread persisting to
// disk alongside.
void BM_KeyValueStoreSetString(benchmark::State& state) {
  char tmpl[] = "/tmp/tolvane-bench-store-XXXXXX";
  std::filesystem::path dir = mkdtemp(tmpl);
  {
    engine::KeyValueStore store(dir);
    const std::string values[2] = {std::string(600, 'a'), std::string(600, 'b')};
    int i = 0;
    for (auto _ : state) store.SetString("TolvaneData", values[++i & 1]);
    store.Flush();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_KeyValueStoreSetString)->Unit(benchmark::kMicrosecond);

}  // namespace
