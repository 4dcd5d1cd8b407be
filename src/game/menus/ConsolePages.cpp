/*
 * Switches the user interface between its pages and fills the shown page from the saved record.
 * StartScript collects the children of the pages root into PageCollections by object name;
 * ShowPage hides them all, reveals the one asked for and runs the refresh that page needs.
 * UpdateUpgradePage redraws the upgrade rows and also sets HasAvailableUpgrade, which decides
 * whether the notification badges show, so it has to run before that flag is used. Saved values
 * and widgets are reached through Game, which StartScript sets first.
 */
#include "game/menus/ConsolePages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/device/Log.h"
#include "engine/render/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ButtonNames.h"
#include "game/core/Format.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/core/PageNames.h"
#include "game/core/Saturating.h"
#include "game/persistence/GameData.h"
#include "game/play/Gameplay.h"
#include "game/presentation/GameAnimation.h"

namespace game {

namespace {

// A hidden page is both inactive and moved out of view.
void PlacePage(engine::GameObject& page, bool visible) {
  page.SetActive(visible);
  if (auto* rect = page.GetComponent<engine::RectTransform>()) {
    // Showing a page writes zero to both offsets, so whatever offsets it had before are
    // overwritten.
    const engine::Vector2 offset{visible ? 0.0f : -5000.0f, 0.0f};
    rect->SetOffsets(offset, offset);
  }
}

// Null comes back for a null parent, a missing child or a child without a Text, so callers test
// one pointer and may pass a row's buy button without checking that it exists.
engine::Text* ChildText(engine::Transform* parent, const char* name) {
  engine::Transform* child = parent ? parent->Find(name) : nullptr;
  return child ? child->gameObject().GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void ConsolePages::StartScript() {
  engine::Log::Info("Script: ConsolePages loaded.");
  Game = gameObject().scene().FindObjectOfType<GameAssets>();
  FindAllPages();
  ShowNotification(false);
  ShowPage(PageNames::Home);
}

void ConsolePages::FindAllPages() {
  engine::Log::Info("Initializing pages");
  engine::GameObject* pages = gameObject().scene().Find(PageNames::kRoot);
  if (!pages) {
    engine::Log::Error("Failed to find the object [Pages]");
    return;
  }
  // Keys are the scene objects' own names, which is why ShowPage converts with ObjectName before
  // looking one up; of two children with the same name, emplace keeps the first.
  for (engine::Transform* child : pages->transform().Children())
    PageCollections.emplace(child->gameObject().Name(), &child->gameObject());
}

void ConsolePages::HideAllPages() {
  engine::Log::Info("Hiding all pages.");
  for (auto& [name, page] : PageCollections) PlacePage(*page, false);
}

void ConsolePages::ShowPage(const std::string& PageName) {
  // Hiding comes before the lookup, so an unknown name is logged and leaves no collected page
  // visible.
  HideAllPages();
  engine::Log::Info("Activating page: " + PageName);
  auto found = PageCollections.find(PageNames::ObjectName(PageName));
  if (found == PageCollections.end()) {
    engine::Log::Error("Failed to find page [Page_" + PageName + "]");
    return;
  }
  PlacePage(*found->second, true);

  if (PageName == PageNames::Home) {
    // This refresh sets HasAvailableUpgrade, so it comes before the badges. When a game is over,
    // the nested ShowPage hides Home again and shows the result; GameOver has no branch of its own
    // here, so the nesting stops after one step.
    UpdateUpgradePage();
    ShowNotification(HasAvailableUpgrade);
    // While a game is over, home leads back to its result.
    if (Game->play->isGameOver)
      ShowPage(PageNames::GameOver);
    else
      UpdateHomeDetails();
  } else if (PageName == PageNames::Statistics) {
    UpdateStatsPage();
  } else if (PageName == PageNames::Settings) {
    UpdateSettingsPage();
  } else if (PageName == PageNames::Upgrades) {
    UpdateUpgradePage();
  } else if (PageName == PageNames::GamePlay) {
    Game->go_Direction->SetActive(false);
    Game->go_Guide->SetActive(false);
    Game->go_GuideTutorial->SetActive(false);
    ShowPassiveSkills();
  }
}

void ConsolePages::UpdateHomeDetails() {
  Game->lbl_BestScore->SetText(std::to_string(Game->data->GetInt(SavedFields::HighScore)));
}

void ConsolePages::UpdateStatsPage() {
  engine::Log::Info("Updating statistics page");
  Game->lbl_StatsLeftMessage->SetText(
      "Best score\n\nBest combo chain\nBest perfect chain\nMost combos in a game\nMost perfects in a game\nMost "
      "skips in a game");
  GameData& data = *Game->data;
  // The values repeat the line breaks of the labels, the blank line after the first included, so
  // the two texts line up; a new statistic needs a line in the same place in both.
  Game->lbl_StatsRighMessage->SetText(std::to_string(data.GetInt(SavedFields::HighScore)) + "\n\n" +
                                      std::to_string(data.GetInt(SavedFields::BestCombo)) + "\n" +
                                      std::to_string(data.GetInt(SavedFields::BestPerfect)) + "\n" +
                                      std::to_string(data.GetInt(SavedFields::MostCombo)) + "\n" +
                                      std::to_string(data.GetInt(SavedFields::MostPerfect)) + "\n" +
                                      std::to_string(data.GetInt(SavedFields::MostSkipped)));
}

void ConsolePages::UpdateSettingsPage() {
  const std::string& folder = Game->path_ImageUIButtons;
  // Any value but 0 counts as on here, while the toggle handler tests for 1; the two agree because
  // loading holds a flag to 0 or 1 and the handler writes nothing else.
  const bool soundsOn = Game->data->GetInt(SavedFields::isSoundsOn) != 0;
  Game->img_toggleSounds->SetSprite(
      engine::Resources::LoadSprite(folder + (soundsOn ? Game->nme_ImageSoundsOn : Game->nme_ImageSoundsOff)));
  Game->lbl_toggleSounds->SetText(soundsOn ? "Sounds: ON" : "Sounds: OFF");

  const bool musicOn = Game->data->GetInt(SavedFields::isMusicOn) != 0;
  Game->img_toggleMusic->SetSprite(
      engine::Resources::LoadSprite(folder + (musicOn ? Game->nme_ImageMusicOn : Game->nme_ImageMusicOff)));
  Game->lbl_toggleMusic->SetText(musicOn ? "Music: ON" : "Music: OFF");
}

// The upgrades' page refresh is the pages manager's: it shows the page, and the buy handler and the badges
// ask it again after every change of coins or levels.
void ConsolePages::UpdateUpgradePage() {
  GameData& data = *Game->data;
  Game->lbl_UpgradeAllCoins->SetText(std::to_string(data.GetInt(SavedFields::Coins)));

  int affordable = 0;
  for (engine::Transform* item : Game->trans_UpgradeItems->Children()) {
    const std::string& key = item->gameObject().Name();
    const GameSettings::Upgrade* upgrade = GameSettings::FindUpgrade(key);
    auto prices = Game->settings->upgPriceList.find(key);
    if (!upgrade || prices == Game->settings->upgPriceList.end() || !prices->second) {
      engine::Log::Error("No upgrade named [" + key + "]");
      continue;
    }
    const std::vector<int>& priceList = *prices->second;
    const int level = data.GetInt(upgrade->levelField);
    const float incremental = Game->settings->IncrementFor(key);

    if (engine::Text* desc = ChildText(item, "txt_ItemDescLbl"))
      desc->SetText(GetUpgradeDescription(key, level, incremental));

    engine::Transform* buy = item->Find(ButtonNames::UpgradeItem);
    const bool maxed = level >= static_cast<int>(priceList.size());
    // The sign of a finished upgrade stands where its buy button was.
    if (engine::Transform* max = item->Find("img_ItemMax")) max->gameObject().SetActive(maxed);
    // With five prices, level 4 shows priceList[4], the last one, and level 5 is maxed, so its
    // button is hidden. A negative level is not maxed but has no price either, so it too loses the
    // button.
    if (level >= 0 && !maxed) {
      const int price = priceList[level];
      if (engine::Text* priceText = ChildText(buy, "txt_ItemBuyPrice")) priceText->SetText(std::to_string(price));
      if (auto* button = buy ? buy->gameObject().GetComponent<engine::Button>() : nullptr) {
        button->interactable = data.GetInt(SavedFields::Coins) >= price;
        if (button->interactable) ++affordable;
      }
    } else if (buy) {
      buy->gameObject().SetActive(false);
    }

    // Light the bars up to the level; the ones above keep their sprite.
    engine::Transform* bar = item->Find("UpgradeBar");
    // Level 3 lights img_UpgradeBar1 to img_UpgradeBar3; a level beyond the number of cells stops
    // at the last one, and a negative level lights none.
    const int bars = bar ? std::min(level, static_cast<int>(bar->Children().size())) : 0;
    for (int i = 1; i <= bars; ++i) {
      engine::Transform* cell = bar->Find("img_UpgradeBar" + std::to_string(i));
      auto* image = cell ? cell->gameObject().GetComponent<engine::Image>() : nullptr;
      if (image) image->SetSprite(engine::Resources::LoadSprite(Game->path_ImageUIEtc + Game->nme_UpgradeBarOnImg));
    }
  }
  HasAvailableUpgrade = affordable > 0;
}

std::string ConsolePages::GetUpgradeDescription(const std::string& name, int level, float incremental) {
  // AdisCharUpg is added to the level here just as in GameData::UpdateLocalCharacterData, so a
  // flag of 1 counts as one extra level. With level 2, the flag at 1 and a percent upgrade of 0.05
  // a level, the number shown is (2 + 1) * 0.05 * 100 = 15.
  const float effective = static_cast<float>(SaturatingAdd(level, Game->data->GetInt(SavedFields::AdisCharUpg)));
  const GameSettings::Upgrade* upgrade = GameSettings::FindUpgrade(name);
  if (upgrade && upgrade->percent) return "+" + FormatFloat(effective * incremental * 100.0f) + upgrade->unit;
  return "+" + FormatFloat(effective * incremental) + (upgrade ? upgrade->unit : " multiplier");
}

void ConsolePages::ShowNotification(bool isShow) {
  for (engine::GameObject* badge : Game->go_UpgradeNotif) badge->SetActive(isShow);
}

void ConsolePages::IsShowNotification() {
  // The flag may be stale after a change of coins or levels, so it is recomputed before the badges
  // are set.
  UpdateUpgradePage();
  ShowNotification(HasAvailableUpgrade);
}

void ConsolePages::ShowPassiveSkills() {
  Game->go_Passive->SetActive(Game->data->GetInt(SavedFields::AdisCharUpg) == 1);
}

// The tutorial is started from here, not by the character or the animation: both ways into play (the
// start button and the end of a countdown) pass through the pages.
void ConsolePages::StartTutorial() {
  if (Game->settings->isEnableInGameTutorial) Game->anime->initializeInGameTutorial();
}

}  // namespace game
