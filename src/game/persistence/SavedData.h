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
// to. The list of these (SavedData::Fields) is the one place the record's fields are defined.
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
  // Throws std::invalid_argument for text that is not a JSON object or a known member that is not a whole
  // number. Whole numbers outside a field's range are held to it, and `clamped` (when given) gets one line
  // for each.
  static SavedData FromJson(const std::string& text, std::vector<std::string>* clamped = nullptr);

  bool operator==(const SavedData&) const = default;
};

}  // namespace game
