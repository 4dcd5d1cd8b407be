#pragma once

#include <map>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class GameAssets;

// The screens of the user interface: exactly one page under "Pages" is visible at a time.
class ConsolePages : public engine::Component {
 public:
  GameAssets* Game = nullptr;
  std::map<std::string, engine::GameObject*> PageCollections;
  bool HasAvailableUpgrade = false;

  void StartScript();
  void ShowPage(const std::string& PageName);
  void HideAllPages();
  void UpdateSettingsPage();
  void UpdateUpgradePage();
  void IsShowNotification();
  void ShowPassiveSkills();
  void StartTutorial();
  std::string GetUpgradeDescription(const std::string& name, int level, float incremental);

 private:
  void FindAllPages();
  void UpdateHomeDetails();
  void UpdateStatsPage();
  void ShowNotification(bool isShow);
};

}  // namespace game
