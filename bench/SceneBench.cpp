#include <benchmark/benchmark.h>

#include <memory>

#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/render/Platform.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/play/Gameplay.h"
#include "scene/SceneRegistry.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The real scene "Main", headless, on a fixed clock and a memory-only store.
struct Headless {
  engine::KeyValueStore store;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::Platform> platform;

  Headless() {
    engine::KeyValueStore::SetDefault(&store);
    engine = std::make_unique<engine::Engine>(engine::EngineOptions{true, 1, 540, 960});
    engine->clock().SetFixed(1.8e9);
    platform = std::make_unique<engine::Platform>(*engine, engine::PlatformOptions{true, true, false, 540, 960});
    scene::RegisterScenes(*engine);
  }
  ~Headless() {
    platform.reset();
    engine.reset();
    engine::KeyValueStore::SetDefault(nullptr);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine->Frame(kFrame);
      engine->clock().Advance(kFrame);
    }
  }
};

// Building every object of the scene, from nothing to ready to run.
void BM_SceneBuildMain(benchmark::State& state) {
  Headless h;
  for (auto _ : state) h.engine->LoadScene(scene::kMainSceneName);
}
BENCHMARK(BM_SceneBuildMain)->Unit(benchmark::kMillisecond);

// One headless frame (logic and physics) with a game in progress: the character in its rubber, the
// play page up, the finger pressed and released now and then.
void BM_HeadlessPlayFrame(benchmark::State& state) {
  Headless h;
  h.engine->LoadScene(scene::kMainSceneName);
  h.Step();
  auto* assets = h.engine->scene().FindObjectOfType<game::GameAssets>();
  assets->settings->isEnableInGameTutorial = false;
  auto& input = *h.engine->GetSubsystem<engine::InputSystem>();
  input.Click("btn_HomePlay");
  h.Step(120);
  int frame = 0;
  for (auto _ : state) {
    // A straight jump every four seconds keeps the band and the character moving; the rubber is
    // mended first so that it never wears out during the measurement.
    if (++frame % 240 == 0) {
      assets->play->jumpCount = 0;
      input.PointerDown({400.0f, 600.0f});
    }
    if (frame % 240 == 1) input.PointerUp({400.0f, 600.0f});
    h.Step();
  }
  if (assets->play->isGameOver) state.SkipWithError("the game ended during the measurement");
}
BENCHMARK(BM_HeadlessPlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
