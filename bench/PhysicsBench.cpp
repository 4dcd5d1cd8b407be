#include <benchmark/benchmark.h>

#include "GameWorld.h"
#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

// One fixed step of a world the size of the game's: six slingshots (one live with the character
// resting in its rubber), the sea's game-over trigger, and the character.
void BM_PhysicsFixedStepGameWorld(benchmark::State& state) {
  Engine engine;
  PhysicsWorld& world = engine.AddSubsystem<PhysicsWorld>();
  engine.RegisterScene("Bench", bench::BuildGameWorld);
  engine.LoadScene("Bench");
  for (int i = 0; i < 200; ++i) engine.Frame(0.02f);  // settle into the rubber
  for (auto _ : state) world.FixedStep(0.02f);
}
BENCHMARK(BM_PhysicsFixedStepGameWorld)->Unit(benchmark::kMicrosecond);

}  // namespace
