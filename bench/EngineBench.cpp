#include <benchmark/benchmark.h>

#include "engine/loop/Engine.h"

namespace {

// A component with frame and after-frame hooks doing a token amount of work.
struct Ticker : engine::Component {
  float t = 0.0f;
  void Update() override { t += 1.0f; }
  void LateUpdate() override { t *= 0.5f; }
};

// The engine's own cost of one frame over 2,000 objects with 2,000 such components.
void BM_EngineFrame2000Objects(benchmark::State& state) {
  engine::Engine engine;
  engine.RegisterScene("Bench", [](engine::Scene& s) {
    engine::GameObject* parent = nullptr;
    for (int i = 0; i < 2000; ++i) {
      engine::GameObject& go = s.CreateObject("Obj", i % 10 == 0 ? nullptr : &parent->transform());
      if (i % 10 == 0) parent = &go;
      go.AddComponent<Ticker>();
    }
  });
  engine.LoadScene("Bench");
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_EngineFrame2000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
