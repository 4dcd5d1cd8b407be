#pragma once

namespace game {

// The object names of the pages' buttons, page by page: the scene builds the buttons under these names,
// the bindings give each its handler by name, and the bot, the program and the replays click them by name.
// The registry's own button names (nme_btnPause, nme_ButtonSounds, nme_ButtonMusic, nme_AdsCharUpgrade)
// are these constants too.
struct ButtonNames {
  static constexpr const char* HomePlay = "btn_HomePlay";
  static constexpr const char* HomeInstructions = "btn_HomeInstructions";
  static constexpr const char* HomeUpgrades = "btn_HomeUpgrades";
  static constexpr const char* HomeStatistics = "btn_HomeStatistics";
  static constexpr const char* HomeSettings = "btn_HomeSettings";
  static constexpr const char* HomeAddCoins = "btn_HomeAddCoins";
  static constexpr const char* Pause = "btn_Pause";
  static constexpr const char* PauseResume = "btn_PauseResume";
  static constexpr const char* PauseRestart = "btn_PauseRestart";
  static constexpr const char* PauseHome = "btn_PauseHome";
  static constexpr const char* ContinueVideo = "btn_ContinueVideo";
  static constexpr const char* ContinueHome = "btn_ContinueHome";
  static constexpr const char* GameOverRestart = "btn_GameOverRestart";
  static constexpr const char* GameOverUpgrades = "btn_GameOverUpgrades";
  static constexpr const char* GameOverAddCoins = "btn_GameOverAddCoins";
  static constexpr const char* GameOverHome = "btn_GameOverHome";
  static constexpr const char* AdsLvlUp = "btn_AdsLvlUp";
  static constexpr const char* StatisticsBack = "btn_StatisticsBack";
  static constexpr const char* Sounds = "btn_Sounds";
  static constexpr const char* Music = "btn_Music";
  static constexpr const char* SettingsBack = "btn_SettingsBack";
  static constexpr const char* UpgradeItem = "btn_UpgradeItem";
  static constexpr const char* UpgradesBack = "btn_UpgradesBack";
};

}  // namespace game
