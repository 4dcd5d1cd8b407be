/*
 * Connects the buttons of a built scene to game actions by matching object names against a table
 * of handlers. BindButtons first finds the ConsoleButtons and GameAssets components, builds the
 * table from them, then walks the scene once. Buy buttons take a separate path, because their
 * action depends on where they sit in the hierarchy. Objects added after the walk get no handler.
 */
#include "game/menus/ButtonBindings.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoOffer.h"
#include "game/core/ButtonNames.h"
#include "game/core/GameAssets.h"
#include "game/core/PageNames.h"
#include "game/menus/ConsoleButtons.h"

namespace game {

namespace {

// The first component of type T on any object of the scene, active or not.
template <class T>
T* FindComponentAnywhere(const engine::Scene& scene) {
  // The first match in scene order wins, so the result is clear-cut only while the scene holds one
  // component of the type.
  for (const auto& object : scene.Objects())
    if (T* component = object->GetComponent<T>()) return component;
  return nullptr;
}

// The upgrade key of a buy button: the name of its item under "Upgrade Items"; empty elsewhere.
std::string UpgradeKeyOf(const engine::GameObject& button, const GameAssets& assets) {
  // Climbs two levels, from button to item to list. A button under Jump under Upgrade Items yields
  // "Jump", a key that GameSettings::FindUpgrade knows.
  const engine::Transform* item = button.transform().Parent();
  const engine::Transform* items = item ? item->Parent() : nullptr;
  if (!items || items->gameObject().Name() != assets.nme_UpgradeItemsName) return {};
  return item->gameObject().Name();
}

}  // namespace

void BindButtons(engine::Scene& scene) {
  ConsoleButtons* buttons = FindComponentAnywhere<ConsoleButtons>(scene);
  GameAssets* assets = FindComponentAnywhere<GameAssets>(scene);
  if (!buttons || !assets) return;

  // Captures the name by value because the parameter is gone once this outer lambda returns, long
  // before a click.
  auto page = [buttons](std::string name) { return [buttons, name] { buttons->Navigate(name); }; };
  // The handlers hold copies of the raw pointers, so both components must outlive the buttons'
  // listeners. If two entries had the same name, the map would keep the first.
  const std::map<std::string, std::function<void()>> handlers{
      {ButtonNames::HomePlay, [buttons] { buttons->StartGame(); }},
      {ButtonNames::HomeInstructions, [buttons] { buttons->StartInstructions(); }},
      {assets->nme_btnPause, [buttons] { buttons->PauseGame(); }},
      {ButtonNames::PauseResume, [buttons] { buttons->ResumeGame(); }},
      {ButtonNames::PauseRestart, [buttons] { buttons->RestartGame(); }},
      {ButtonNames::GameOverRestart, [buttons] { buttons->RestartGame(); }},
      {ButtonNames::PauseHome, [buttons] { buttons->RestartScene(); }},
      {ButtonNames::ContinueHome, [buttons] { buttons->RestartScene(); }},
      {ButtonNames::GameOverHome, [buttons] { buttons->RestartScene(); }},
      {ButtonNames::ContinueVideo, [buttons] { buttons->ContinueGame(); }},
      {ButtonNames::HomeAddCoins, [buttons] { buttons->AddCoins(); }},
      {ButtonNames::GameOverAddCoins, [buttons] { buttons->AddCoins(); }},
      // The ad manager through the registry at click time: the registry is filled after binding.
      {assets->nme_AdsCharUpgrade,
       [assets] {
         if (assets->ads) assets->ads->UpgradeChar();
       }},
      {assets->nme_ButtonSounds, [buttons] { buttons->ToggleSounds(); }},
      {assets->nme_ButtonMusic, [buttons] { buttons->ToggleMusic(); }},
      {ButtonNames::HomeUpgrades, page(PageNames::Upgrades)},
      {ButtonNames::GameOverUpgrades, page(PageNames::Upgrades)},
      {ButtonNames::HomeStatistics, page(PageNames::Statistics)},
      {ButtonNames::HomeSettings, page(PageNames::Settings)},
      {ButtonNames::StatisticsBack, page(PageNames::Home)},
      {ButtonNames::SettingsBack, page(PageNames::Home)},
      {ButtonNames::UpgradesBack, page(PageNames::Home)},
  };

  for (const auto& object : scene.Objects()) {
    auto* button = object->GetComponent<engine::Button>();
    if (!button) continue;
    // Buy buttons share one object name, so the table could not tell them apart. The key is read
    // now and stored in the listener, so renaming an item later has no effect on it.
    if (object->Name() == ButtonNames::UpgradeItem) {
      const std::string key = UpgradeKeyOf(*object, *assets);
      if (!key.empty()) button->AddListener([buttons, key] { buttons->BuyUpgrades(key); });
      continue;
    }
    auto handler = handlers.find(object->Name());
    // A button whose name is not in the table is passed over without a log entry.
    if (handler == handlers.end()) continue;
    // An offer of a video makes its request through the offer, which also answers when there is none.
    if (auto* offer = object->GetComponent<VideoOffer>())
      offer->Bind(handler->second);
    else
      button->AddListener(handler->second);
  }
}

}  // namespace game
