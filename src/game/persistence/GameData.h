#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Delegate.h"
#include "game/persistence/SavedData.h"

namespace game {

class GameAssets;

// Owns the saved record: loads it once at start, saves it whole (enciphered) after every successful SetInt,
// and derives the character's working values in GameSettings from it. Stored under "TolvaneData" in
// engine::KeyValueStore::Default().
class GameData : public engine::Component {
 public:
  static constexpr const char* kStoreKey = "TolvaneData";
  // A stored record that cannot be read is kept here (newest first: .unreadable, .unreadable.1,
  // .unreadable.2) before the defaults replace it.
  static constexpr const char* kUnreadableKey = "TolvaneData.unreadable";
  static constexpr int kUnreadableKept = 3;

  GameAssets* Game = nullptr;
  SavedData Data;
  // Heard after every SetInt that changed a field, with its name and new value: what shows a saved
  // value keeps it true whoever changed it.
  engine::Delegate<const std::string&, int> onFieldChanged;

  void StartScript();
  int GetInt(const std::string& name);
  void SetInt(const std::string& name, int value);
  // The same for a field named by its constant (SavedFields::Coins).
  int GetInt(const SavedField& field) { return GetInt(std::string(field.name)); }
  void SetInt(const SavedField& field, int value) { SetInt(std::string(field.name), value); }
  void Save();
  void Load();
  void UpdateLocalCharacterData();

 private:
  // False when there was nothing to keep.
  bool KeepUnreadable(const std::string& text);
  void SayUnreadable(const std::string& why);
};

}  // namespace game
