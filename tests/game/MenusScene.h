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

namespace menus_test {

// A small hand-built menu and score screen: the registry with the managers scoring and the pages talk to,
// the eight pages under "Pages" with their labels, the upgrade items, two badges and the sound library.
// The managers are wired by hand; the saved record starts from a fresh memory store (first launch).
class MenusScene {
 public:
  static constexpr const char* kPages[] = {"Home",     "GamePlay",   "Pause",    "Continue",
                                           "GameOver", "Statistics", "Settings", "Upgrades"};

  MenusScene() : engine(engine::EngineOptions{true, 1, 540, 960}) {
    engine::KeyValueStore::SetDefault(&store);
    engine::Scene& s = engine.scene();
    engine::GameObject& registry = s.CreateObject("Registry");
    assets = &registry.AddComponent<game::GameAssets>();
    settings = &registry.AddComponent<game::GameSettings>();
    assets->crypt = &registry.AddComponent<game::ScriptEncryption>();
    data = &registry.AddComponent<game::GameData>();
    score = &registry.AddComponent<game::ScoreManager>();
    play = &registry.AddComponent<game::Gameplay>();
    buttons = &registry.AddComponent<game::ConsoleButtons>();
    anim = &registry.AddComponent<game::GameAnimation>();
    pages = &registry.AddComponent<game::ConsolePages>();
    audio = &registry.AddComponent<game::AudioManager>();
    assets->settings = settings;
    assets->data = data;
    assets->score = score;
    assets->play = play;
    assets->anime = anim;
    assets->page = pages;
    assets->audio = audio;
    play->Game = anim->Game = buttons->Game = assets;

    BuildPlayLabels();
    BuildPages();
    BuildAudioLibrary();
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
  engine::Text* Label(const std::string& name, engine::Transform* parent = nullptr) {
    return &engine.scene().CreateObject(name, parent).AddComponent<engine::Text>("", 1);
  }

  void BuildPlayLabels() {
    game::GameAssets& a = *assets;
    a.lbl_Score = Label(a.nme_Score);
    a.lbl_CommSkipped = Label(a.nme_CommSkipped);
    a.lbl_CommSkippedDesc = Label(a.nme_CommSkippedDesc);
    a.lbl_CommPerfect = Label(a.nme_CommPerfect);
    a.lbl_CommPerfectDesc = Label(a.nme_CommPerfectDesc);
    a.lbl_CommCombo = Label(a.nme_CommCombo);
    a.lbl_CommComboDesc = Label(a.nme_CommComboDesc);
  }

  void BuildPages() {
    engine::Scene& s = engine.scene();
    game::GameAssets& a = *assets;
    engine::Transform& root = s.CreateObject("Pages").transform();
    std::map<std::string, engine::Transform*> page;
    for (const char* name : kPages) {
      engine::GameObject& go = s.CreateObject(std::string("Page_") + name, &root);
      go.AddComponent<engine::RectTransform>().Stretch();
      page[name] = &go.transform();
    }
    a.lbl_BestScore = Label(a.nme_BestScore, page["Home"]);
    a.go_Direction = &s.CreateObject(a.nme_GamePlayDirection, page["GamePlay"]);
    a.go_Guide = &s.CreateObject(a.nme_GamePlayGuide, page["GamePlay"]);
    a.go_GuideTutorial = &s.CreateObject(a.nme_GamePlayGuideTutorial, page["GamePlay"]);
    a.go_Passive = &s.CreateObject(a.nme_GamePlayPassive, page["GamePlay"]);
    a.lbl_StatsLeftMessage = Label(a.nme_StatsLeftTxt, page["Statistics"]);
    a.lbl_StatsRighMessage = Label(a.nme_StatsRightTxt, page["Statistics"]);

    engine::GameObject& sounds = s.CreateObject(a.nme_ButtonSounds, page["Settings"]);
    a.btn_toggleSounds = &sounds.AddComponent<engine::Button>();
    a.img_toggleSounds = &sounds.AddComponent<engine::Image>();
    a.lbl_toggleSounds = Label(a.nme_ButtonSoundsLbl, &sounds.transform());
    engine::GameObject& music = s.CreateObject(a.nme_ButtonMusic, page["Settings"]);
    a.btn_toggleMusic = &music.AddComponent<engine::Button>();
    a.img_toggleMusic = &music.AddComponent<engine::Image>();
    a.lbl_toggleMusic = Label(a.nme_ButtonMusicLbl, &music.transform());

    engine::Transform* over = page["GameOver"];
    a.lbl_GameOverLeftTxt = Label(a.nme_GameOverLeftTxt, over);
    a.lbl_GameOverRightTxt = Label(a.nme_GameOverRightTxt, over);
    a.lbl_GameOverTotalMult = Label(a.nme_GameOverTotalMult, over);
    a.lbl_GameOverTotalCoinsLbl = Label(a.nme_GameOverEarnedlbl, over);
    a.lbl_GameOverAllCoins = Label(a.nme_GameOverAllCoins, over);
    a.lbl_GameOverScore = Label(a.nme_GameOverScore, over);
    a.lbl_GameOverBest = Label(a.nme_GameOverBest, over);
    a.go_GameOverNewBest = &s.CreateObject(a.nme_GameOVerNewBest, over);

    for (engine::Transform* holder : {page["Home"], page["GameOver"]}) {
      engine::GameObject& badge = s.CreateObject("img_UpgradeBadge", holder);
      badge.SetTag(a.nme_TagUpgradeNotificaiont);
      badges.push_back(&badge);
    }
    a.go_UpgradeNotif = badges;

    a.trans_UpgradePage = page["Upgrades"];
    a.lbl_UpgradeAllCoins = Label(a.nme_UpgradeAllCoins, page["Upgrades"]);
    a.trans_UpgradeItems = &s.CreateObject(a.nme_UpgradeItemsName, page["Upgrades"]).transform();
    for (const char* key : game::GameSettings::kUpgradeKeys) {
      engine::Transform& item = s.CreateObject(key, a.trans_UpgradeItems).transform();
      Label("txt_ItemDescLbl", &item);
      engine::GameObject& buy = s.CreateObject("btn_UpgradeItem", &item);
      buy.AddComponent<engine::Button>();
      Label("txt_ItemBuyPrice", &buy.transform());
      engine::Transform& bar = s.CreateObject("UpgradeBar", &item).transform();
      for (int i = 1; i <= 5; ++i)
        s.CreateObject("img_UpgradeBar" + std::to_string(i), &bar).AddComponent<engine::Image>();
    }
  }

  void BuildAudioLibrary() {
    testing_support::BuildTestSoundLibrary(engine.scene(), *assets, testing_support::kOneSourceEach, 0.1);
  }
};

}  // namespace menus_test
