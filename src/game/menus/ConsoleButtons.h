#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace game {

class AudioManager;
class GameAssets;
struct SavedField;

// The handlers the page buttons call when pressed.
class ConsoleButtons : public engine::Component {
 public:
  GameAssets* Game = nullptr;

  void StartScript();
  void StartGame();
  void StartInstructions();
  void PauseGame();
  void ResumeGame();
  void RestartGame();
  void RestartScene();
  void ContinueGame();
  void AddCoins();
  void ToggleSounds();
  void ToggleMusic();
  void Navigate(const std::string& Page);
  void BuyUpgrades(const std::string& UpgradeName);

 private:
  // A sound switch's press: the click, the saved value flipped, the sound applied, the page redrawn.
  void Toggle(const SavedField& field, const char* offMessage, const char* onMessage,
              void (*apply)(AudioManager&, bool));
};

}  // namespace game
