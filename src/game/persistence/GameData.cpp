// The save. SetInt stores a field and saves the whole record at once: the record's JSON text, enciphered by
// ScriptEncryption, goes to the key-value store under "TolvaneData" (the store's writer thread puts it on
// disk, atomically, soon after); UpdateLocalCharacterData then derives the forces, the rubber's durability
// and the multipliers in GameSettings from the levels; listeners of onFieldChanged hear a change last.
// Load runs once, in step 4 of the start-up: a stored text that cannot be read is kept aside under
// "TolvaneData.unreadable", the player is told, and the defaults are saved in its place; values out of
// range are held to it, and a member that is not a whole number keeps its field's default.
// Main thread only; a failed save is logged and the record in memory stays the current one.
#include "game/persistence/GameData.h"

#include <exception>
#include <filesystem>
#include <vector>

#include "engine/device/Log.h"
#include "engine/device/TerminalText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/Format.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/core/Saturating.h"
#include "game/persistence/ScriptEncryption.h"

namespace game {

namespace {

std::string UnreadableKey(int i) {
  return i == 0 ? GameData::kUnreadableKey : std::string(GameData::kUnreadableKey) + "." + std::to_string(i);
}

}  // namespace

void GameData::StartScript() {
  engine::Log::Info("Script: GameData loaded.");
  Game = gameObject().scene().FindObjectOfType<GameAssets>();
  Load();
}

int GameData::GetInt(const std::string& name) {
  if (engine::Log::Wanted()) engine::Log::Info("Getting data of:" + name);
  if (const std::int32_t* field = Data.Field(name)) return *field;
  engine::Log::Error("Failed to get data of [" + name + "]");
  return 0;
}

void GameData::SetInt(const std::string& name, int value) {
  if (engine::Log::Wanted()) engine::Log::Info("Setting data: " + name + " to value: " + std::to_string(value));
  std::int32_t* field = Data.Field(name);
  if (!field) {
    engine::Log::Error("Failed to set data of [" + name + "] to [" + std::to_string(value) + "]");
    return;
  }
  const bool changed = *field != value;
  *field = value;
  Save();
  if (changed) onFieldChanged.Invoke(name, value);
}

void GameData::Save() {
  engine::Log::Info("Saving data");
  try {
    std::string json = Data.ToJson();
    const bool logged = engine::Log::Wanted();  // the lines quote the whole record: built only when kept
    if (logged) engine::Log::Info("Class converted to json: " + json);
    std::string stored = Game->crypt->Encrypt(json, Game->settings->privateKey);
    if (logged) engine::Log::Info("JSON successfully encrypted: " + stored);
    engine::KeyValueStore::Default().SetString(kStoreKey, stored);
    engine::Log::Info("Successfully saved data");
  } catch (const std::exception&) {
    engine::Log::Error("Failed to save data");
  }
  UpdateLocalCharacterData();
}

void GameData::Load() {
  engine::Log::Info("Loading data");
  engine::KeyValueStore& store = engine::KeyValueStore::Default();
  std::string stored;
  try {
    stored = store.GetString(kStoreKey);
    engine::Log::Info("Encrypted data successfully loaded: " + stored);
    std::string json = Game->crypt->Decrypt(stored, Game->settings->privateKey);
    engine::Log::Info("Data successfully decrypted: " + json);
    std::vector<std::string> notes;
    Data = SavedData::FromJson(json, &notes);
    engine::Log::Info("Json successfully serialized");
    for (const std::string& line : notes) engine::Log::Error("Saved data " + line);
  } catch (const std::exception& e) {
    engine::Log::Info("Failed to load data. Using default values...");
    if (KeepUnreadable(stored)) SayUnreadable(e.what());
    Game->settings->isEnableInGameTutorial = true;
    SetInt(SavedFields::isTutorOn, 1);
  }
  UpdateLocalCharacterData();
}

// The defaults are about to replace the stored text; keep it so that a damaged save or a changed key
// does not lose the player's progress for good.
bool GameData::KeepUnreadable(const std::string& text) {
  if (text.empty()) return false;  // nothing was stored: a first launch
  engine::KeyValueStore& store = engine::KeyValueStore::Default();
  try {
    for (int i = kUnreadableKept - 1; i > 0; --i)
      if (store.HasKey(UnreadableKey(i - 1))) store.SetString(UnreadableKey(i), store.GetString(UnreadableKey(i - 1)));
    store.SetString(kUnreadableKey, text);
    engine::Log::Error(std::string("Kept the unreadable saved data under \"") + kUnreadableKey + "\"");
  } catch (const std::exception&) {
    engine::Log::Error("Failed to keep the unreadable saved data");
  }
  return true;
}

// A progress that is about to be replaced by a new game is said to the player, not only to the log.
void GameData::SayUnreadable(const std::string& why) {
  const std::filesystem::path& file = engine::KeyValueStore::Default().FilePath();
  engine::KeyValueStore::ReportProblem(
      {"the saved game" + (file.empty() ? std::string() : " in " + engine::Printable(file.string(), 300)) +
           " cannot be read (" + engine::Printable(why, 200) + "); it is kept under \"" + kUnreadableKey +
           "\" and a new game starts",
       "The saved game could not be read: a copy was kept and a new game started"});
}

void GameData::UpdateLocalCharacterData() {
  GameSettings& s = *Game->settings;
  engine::Log::Info("Updating data of local character");
  const bool logged = engine::Log::Wanted();
  if (logged) engine::Log::Info(FormatFloat(s.jumpForce));
  for (const GameSettings::Upgrade& upgrade : GameSettings::kUpgrades) {
    const int level = SaturatingAdd(GetInt(upgrade.levelField), GetInt(SavedFields::AdisCharUpg));
    s.*upgrade.value = upgrade.valueAt(s, static_cast<float>(level));
  }
  if (Data.isTutorOn == 1) s.isEnableInGameTutorial = true;
  if (!logged) return;
  engine::Log::Info("jumpforce:" + FormatFloat(s.jumpForce));
  engine::Log::Info("moveForce:" + FormatFloat(s.moveForce));
  engine::Log::Info("maxJumps:" + FormatFloat(s.maxJumps));
  engine::Log::Info("comboMultiplier:" + FormatFloat(s.comboMultiplier));
  engine::Log::Info("perfectMultipler:" + FormatFloat(s.perfectMultipler));
}

}  // namespace game
