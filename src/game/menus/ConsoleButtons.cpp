/*
 * Turns button presses into calls on the other game components, which are reached through Game, so
 * StartScript has to run before any handler that uses it. Pausing and resuming share the engine's
 * time scale and settings->gameCurrentSpeed, which carries the running speed from one press to the
 * other. The sound switches and BuyUpgrades write through GameData::SetInt, which saves the record
 * at once, and then ask ConsolePages to redraw from the saved values, so the redraw has to follow
 * the writes.
 */
#include "game/menus/ConsoleButtons.h"

#include <string>
#include <vector>

#include "engine/device/Log.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/core/PageNames.h"
#include "game/core/Saturating.h"
#include "game/menus/ConsolePages.h"
#include "game/persistence/GameData.h"
#include "game/play/Gameplay.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/GameAnimation.h"
#include "game/presentation/ResolutionScaler.h"
#include "game/scoring/ScoreManager.h"
#include "game/world/StageGenerator.h"

namespace game {

void ConsoleButtons::StartScript() {
  engine::Log::Info("Script: ConsoleButtons loaded.");
  Game = gameObject().scene().FindObjectOfType<GameAssets>();
}

void ConsoleButtons::StartGame() {
  engine::Log::Info("Starting game...");
  Game->resolution->EnableViewrig(true);
  Game->settings->CollectGarbage();
  Game->page->ShowPage(PageNames::GamePlay);
  // ShowPage switches the guide objects off for the GamePlay page, so the tutorial starts after
  // it; the other way round, any of them the tutorial had turned on would be hidden again.
  Game->page->StartTutorial();
}

void ConsoleButtons::StartInstructions() {
  Game->audio->ButtonClick();
  // StartGame ends in StartTutorial, which does nothing unless this flag is set, so it is raised
  // first.
  Game->settings->isEnableInGameTutorial = true;
  StartGame();
}

void ConsoleButtons::PauseGame() {
  Game->audio->ButtonClick();
  engine::Log::Info("Pausing game...");
  // The running scale is read before it is zeroed; in the other order ResumeGame would restore 0
  // and play would stay frozen.
  Game->settings->gameCurrentSpeed = engine::Time::TimeScale();
  engine::Time::SetTimeScale(0.0f);
  Game->page->ShowPage(PageNames::Pause);
}

void ConsoleButtons::ResumeGame() {
  Game->audio->ButtonClick();
  engine::Log::Info("Resuming game...");
  engine::Time::SetTimeScale(Game->settings->gameCurrentSpeed);
  Game->page->ShowPage(PageNames::GamePlay);
}

void ConsoleButtons::RestartGame() {
  engine::Log::Info("Resetting game objects");
  Game->audio->ButtonClick();
  engine::Time::SetTimeScale(0.0f);
  Game->anime->Reload();
  Game->score->Reload();
  Game->stage->Reload();
  Game->play->Reload(false);
  // With the tutorial on, Gameplay.Reload has already set the starting speed.
  if (!Game->settings->isEnableInGameTutorial) engine::Time::SetTimeScale(Game->settings->gameSpeedStart);
}

void ConsoleButtons::RestartScene() {
  engine::Log::Info("Restarting scene...");
  engine::Engine::Current().LoadScene(gameObject().scene().Name());
}

void ConsoleButtons::ContinueGame() {
  Game->audio->ButtonClick();
  Game->ads->Continuegame();
}

void ConsoleButtons::AddCoins() {
  Game->audio->ButtonClick();
  Game->ads->AddCoins();
}

void ConsoleButtons::ToggleSounds() {
  Toggle(SavedFields::isSoundsOn, "Turning sounds off", "Turning sounds on",
         [](AudioManager& audio, bool on) { audio.ToggleSound(on); });
}

void ConsoleButtons::ToggleMusic() {
  Toggle(SavedFields::isMusicOn, "Turning music off", "Turning music on",
         [](AudioManager& audio, bool on) { audio.ToggleMusic(on); });
}

void ConsoleButtons::Toggle(const SavedField& field, const char* offMessage, const char* onMessage,
                            void (*apply)(AudioManager&, bool)) {
  Game->audio->ButtonClick();
  // A stored 1 becomes 0 and apply gets false; a stored 0 becomes 1 and apply gets true.
  int value = 1;
  if (Game->data->GetInt(field) == 1) {
    engine::Log::Info(offMessage);
    value = 0;
  } else {
    engine::Log::Info(onMessage);
  }
  Game->data->SetInt(field, value);
  apply(*Game->audio, value == 1);
  Game->page->UpdateSettingsPage();
}

void ConsoleButtons::Navigate(const std::string& Page) {
  Game->audio->ButtonClick();
  Game->page->ShowPage(Page);
}

// The purchase is a button handler, though its rules are the upgrades': price, balance, two saves.
void ConsoleButtons::BuyUpgrades(const std::string& UpgradeName) {
  const GameSettings::Upgrade* upgrade = GameSettings::FindUpgrade(UpgradeName);
  auto found = Game->settings->upgPriceList.find(UpgradeName);
  if (!upgrade || found == Game->settings->upgPriceList.end() || !found->second) return;
  const std::string name = upgrade->levelField;
  const std::vector<int>& prices = *found->second;

  const int level = Game->data->GetInt(name);
  const int coins = Game->data->GetInt(SavedFields::Coins);
  // Past the last level there is nothing to buy (a negative level is a damaged record).
  if (level < 0 || level >= static_cast<int>(prices.size())) return;
  // The level is the index of the next price: at level 2 the cost is prices[2] and level 3 is
  // stored. Having exactly the price is enough.
  const int price = prices[level];
  if (coins < price) return;

  Game->audio->BuyUpgrades();
  Game->data->SetInt(SavedFields::Coins, SaturatingSub(coins, price));
  // Saving the level also recomputes the character's values in GameSettings, so the upgrade counts
  // without a reload.
  Game->data->SetInt(name, level + 1);
  Game->page->UpdateUpgradePage();
}

}  // namespace game
