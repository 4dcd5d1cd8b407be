#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct SavedData;

// One field of the saved record: its name, its value in a new record and the range a loaded value is held
// to. The constants of namespace `saved` below are the one place the record's fields are defined.
struct SavedField {
  std::string_view name;
  std::int32_t SavedData::*member;
  std::int32_t defaultValue;
  std::int32_t min;
  std::int32_t max;
};

// The record the game remembers between launches: twenty signed 32-bit integers, in their stored order.
// A new record holds every field's default.
struct SavedData {
  std::int32_t isRestart;
  std::int32_t isFirstPlay;
  std::int32_t isTutorOn;
  std::int32_t isSoundsOn;
  std::int32_t isMusicOn;
  std::int32_t HighScore;
  std::int32_t Coins;
  std::int32_t BestCombo;
  std::int32_t BestPerfect;
  std::int32_t MostCombo;
  std::int32_t MostPerfect;
  std::int32_t MostSkipped;
  std::int32_t Level_Jump;
  std::int32_t Level_Move;
  std::int32_t Level_Dura;
  std::int32_t Level_Cmul;
  std::int32_t Level_Pmul;
  std::int32_t AdLastRun;
  std::int32_t AdisCharUpg;
  std::int32_t AdCharUpgTime;

  static constexpr std::size_t kFieldCount = 20;
  // Upgrade levels run from 0 to the length of the price tables.
  static constexpr std::int32_t kMaxUpgradeLevel = 5;

  SavedData();

  // The fields in stored order.
  static const std::array<SavedField, kFieldCount>& Fields();
  // The field names in stored order.
  static const std::array<std::string_view, kFieldCount>& FieldNames();

  // The field with exactly this name, or nullptr.
  std::int32_t* Field(std::string_view name);
  const std::int32_t* Field(std::string_view name) const;

  // One compact JSON object, the fields in order, no white space.
  std::string ToJson() const;
  // Reads a JSON object: members it lacks keep their defaults and members it does not know are ignored.
  // Throws std::invalid_argument for text that is not a JSON object. A known member that is not a whole
  // number keeps its field's default, one outside its field's range is held to it; `notes` (when given)
  // gets one line for each, "out of range: ..." or "of the wrong type: ...".
  static SavedData FromJson(const std::string& text, std::vector<std::string>* notes = nullptr);

  bool operator==(const SavedData&) const = default;
};

// The kinds of saved field, by the range a loaded value is held to.
namespace field_kind {
constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();
// A switch: 0 or 1.
constexpr SavedField Flag(std::string_view name, std::int32_t SavedData::*member, std::int32_t value) {
  return {name, member, value, 0, 1};
}
// A record or a balance: never below 0.
constexpr SavedField Count(std::string_view name, std::int32_t SavedData::*member) {
  return {name, member, 0, 0, kNoLimit};
}
constexpr SavedField Level(std::string_view name, std::int32_t SavedData::*member) {
  return {name, member, 0, 0, SavedData::kMaxUpgradeLevel};
}
// Whole seconds since 1970 (the clock saturates at the end of 2038 rather than wrap).
constexpr SavedField Time(std::string_view name, std::int32_t SavedData::*member) {
  return {name, member, 0, 0, kNoLimit};
}
}  // namespace field_kind

// The record's fields, one constant each, in stored order. The game reads and writes a field through its
// constant (`data.GetInt(SavedFields::Coins)`), so a misspelt name does not compile; only an upgrade's
// level is named by text, the levelField of its row in GameSettings::kUpgrades (a test holds the two
// lists together).
struct SavedFields {
  static constexpr SavedField isRestart = field_kind::Flag("isRestart", &SavedData::isRestart, 0);
  static constexpr SavedField isFirstPlay = field_kind::Flag("isFirstPlay", &SavedData::isFirstPlay, 0);
  static constexpr SavedField isTutorOn = field_kind::Flag("isTutorOn", &SavedData::isTutorOn, 0);
  static constexpr SavedField isSoundsOn = field_kind::Flag("isSoundsOn", &SavedData::isSoundsOn, 1);
  static constexpr SavedField isMusicOn = field_kind::Flag("isMusicOn", &SavedData::isMusicOn, 1);
  static constexpr SavedField HighScore = field_kind::Count("HighScore", &SavedData::HighScore);
  static constexpr SavedField Coins = field_kind::Count("Coins", &SavedData::Coins);
  static constexpr SavedField BestCombo = field_kind::Count("BestCombo", &SavedData::BestCombo);
  static constexpr SavedField BestPerfect = field_kind::Count("BestPerfect", &SavedData::BestPerfect);
  static constexpr SavedField MostCombo = field_kind::Count("MostCombo", &SavedData::MostCombo);
  static constexpr SavedField MostPerfect = field_kind::Count("MostPerfect", &SavedData::MostPerfect);
  static constexpr SavedField MostSkipped = field_kind::Count("MostSkipped", &SavedData::MostSkipped);
  static constexpr SavedField Level_Jump = field_kind::Level("Level_Jump", &SavedData::Level_Jump);
  static constexpr SavedField Level_Move = field_kind::Level("Level_Move", &SavedData::Level_Move);
  static constexpr SavedField Level_Dura = field_kind::Level("Level_Dura", &SavedData::Level_Dura);
  static constexpr SavedField Level_Cmul = field_kind::Level("Level_Cmul", &SavedData::Level_Cmul);
  static constexpr SavedField Level_Pmul = field_kind::Level("Level_Pmul", &SavedData::Level_Pmul);
  static constexpr SavedField AdLastRun = field_kind::Time("AdLastRun", &SavedData::AdLastRun);
  static constexpr SavedField AdisCharUpg = field_kind::Flag("AdisCharUpg", &SavedData::AdisCharUpg, 0);
  static constexpr SavedField AdCharUpgTime = field_kind::Time("AdCharUpgTime", &SavedData::AdCharUpgTime);
};

}  // namespace game
