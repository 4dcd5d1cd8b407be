#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/TestRegistry.h"
#include "game/TestSoundLibrary.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/menus/ConsoleButtons.h"
#include "game/menus/ConsolePages.h"
#include "game/persistence/GameData.h"
#include "game/persistence/ScriptEncryption.h"
#include "game/play/Gameplay.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/GameAnimation.h"
#include "game/scoring/ScoreManager.h"
#include "scene/PagesBuilder.h"

namespace menus_test {

// The menus and the score screen: the managers scoring and the pages talk to, the scene's own pages
// (scene::BuildPages) and a sound library of short test clips, with the registry filled by its own
// start-up. The saved record starts from a fresh memory store (first launch).
class MenusScene {
 public:
  static constexpr const char* kPages[] = {"Home",     "GamePlay",   "Pause",    "Continue",
                                           "GameOver", "Statistics", "Settings", "Upgrades"};

  MenusScene() : engine(engine::EngineOptions{true, 1, 540, 960}) {
    engine::KeyValueStore::SetDefault(&store);
    engine::Scene& s = engine.scene();
    testing_support::TestRegistry registry(s);
    assets = registry.assets;
    settings = registry.Add<game::GameSettings>();
    assets->crypt = registry.Add<game::ScriptEncryption>();
    data = registry.Add<game::GameData>();
    score = registry.Add<game::ScoreManager>();
    play = registry.Add<game::Gameplay>();
    buttons = registry.Add<game::ConsoleButtons>();
    anim = registry.Add<game::GameAnimation>();
    pages = registry.Add<game::ConsolePages>();
    audio = registry.Add<game::AudioManager>();

    scene::BuildPages(s);
    // The aiming aids stand in the world, which this scene leaves out; the gameplay page hides them.
    for (const std::string* name :
         {&assets->nme_GamePlayDirection, &assets->nme_GamePlayGuide, &assets->nme_GamePlayGuideTutorial})
      s.CreateObject(*name);
    BuildAudioLibrary();
    // The registry resolves what this scene has; the world's objects are not here.
    assets->StartScript();
    badges = assets->go_UpgradeNotif;
  }
  ~MenusScene() { engine::KeyValueStore::SetDefault(nullptr); }

  // Loads the saved record and starts the managers in their start-up order.
  void Start() {
    engine.scene().CallCreateHooks();
    settings->StartScript();
    data->StartScript();
    score->StartScript();
    buttons->StartScript();
    pages->StartScript();
    audio->StartScript();
  }

  engine::GameObject* Page(const std::string& name) { return pages->PageCollections.at("Page_" + name); }
  // The names of the pages that are active, without "Page_".
  std::vector<std::string> ActivePages() {
    std::vector<std::string> out;
    for (const char* name : kPages)
      if (Page(name)->ActiveSelf()) out.push_back(name);
    return out;
  }
  engine::Transform* Item(const std::string& key) { return assets->trans_UpgradeItems->Find(key); }
  std::string ItemText(const std::string& key, const std::string& path) {
    return Item(key)->FindPath(path)->gameObject().GetComponent<engine::Text>()->GetText();
  }
  engine::GameObject& BuyButton(const std::string& key) { return Item(key)->Find("btn_UpgradeItem")->gameObject(); }
  // The resource path of bar i's sprite, "" when it has none.
  std::string BarSprite(const std::string& key, int i) {
    auto* image = Item(key)
                      ->FindPath("UpgradeBar/img_UpgradeBar" + std::to_string(i))
                      ->gameObject()
                      .GetComponent<engine::Image>();
    return image->sprite ? image->sprite->Path() : "";
  }
  int Plays(const std::string& group, const std::string& name) {
    return assets->trans_audioFX->FindPath(group + "/" + name)
        ->gameObject()
        .GetComponent<engine::AudioSource>()
        ->PlayCount();
  }
  // The saved record as stored, deciphered.
  std::string StoredRecord() {
    return assets->crypt->Decrypt(store.GetString(game::GameData::kStoreKey), settings->privateKey);
  }

  engine::KeyValueStore store;
  engine::Engine engine;
  game::GameAssets* assets = nullptr;
  game::GameSettings* settings = nullptr;
  game::GameData* data = nullptr;
  game::ScoreManager* score = nullptr;
  game::Gameplay* play = nullptr;
  game::ConsoleButtons* buttons = nullptr;
  game::GameAnimation* anim = nullptr;
  game::ConsolePages* pages = nullptr;
  game::AudioManager* audio = nullptr;
  std::vector<engine::GameObject*> badges;

 private:
  void BuildAudioLibrary() {
    testing_support::BuildTestSoundLibrary(engine.scene(), *assets, testing_support::kOneSourceEach, 0.1);
  }
};

}  // namespace menus_test
