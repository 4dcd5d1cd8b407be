#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/persistence/GameData.h"
#include "game/persistence/ScriptEncryption.h"

namespace {

// The managers the saved record needs, over a store in a fresh folder on disk.
struct SavedRecordRig {
  SavedRecordRig() : dir(MakeDir()), store(dir) {
    engine::KeyValueStore::SetDefault(&store);
    engine::GameObject& go = engine.scene().CreateObject("Managers");
    auto& settings = go.AddComponent<game::GameSettings>();
    auto& crypt = go.AddComponent<game::ScriptEncryption>();
    auto& assets = go.AddComponent<game::GameAssets>();
    data = &go.AddComponent<game::GameData>();
    assets.settings = &settings;
    assets.crypt = &crypt;
    assets.data = data;
    settings.StartScript();  // also switches the log off, as in the game
    data->StartScript();
  }
  ~SavedRecordRig() {
    engine::KeyValueStore::SetDefault(nullptr);
    store.Flush();
    std::filesystem::remove_all(dir);
  }
  static std::filesystem::path MakeDir() {
    char tmpl[] = "/tmp/tolvane-bench-data-XXXXXX";
    return mkdtemp(tmpl);
  }
  engine::Engine engine;
  std::filesystem::path dir;
  engine::KeyValueStore store;
  game::GameData* data = nullptr;
};

// Serialise, encipher, hand to the store and refresh the character: the main thread's cost of a SetInt.
void BM_GameDataSetInt(benchmark::State& state) {
  SavedRecordRig rig;
  int coins = 0;
  for (auto _ : state) rig.data->SetInt("Coins", ++coins);
}
BENCHMARK(BM_GameDataSetInt)->Unit(benchmark::kMicrosecond);

// Read, decipher and parse the stored record, as at start-up.
void BM_GameDataLoad(benchmark::State& state) {
  SavedRecordRig rig;
  rig.data->SetInt("Coins", 1234);
  for (auto _ : state) rig.data->Load();
}
BENCHMARK(BM_GameDataLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
