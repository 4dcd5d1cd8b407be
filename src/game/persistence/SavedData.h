#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// The record the game remembers between launches: twenty signed 32-bit integers, in their stored order.
struct SavedData {
  std::int32_t isRestart = 0;
  std::int32_t isFirstPlay = 0;
  std::int32_t isTutorOn = 0;
  std::int32_t isSoundsOn = 1;
  std::int32_t isMusicOn = 1;
  std::int32_t HighScore = 0;
  std::int32_t Coins = 0;
  std::int32_t BestCombo = 0;
  std::int32_t BestPerfect = 0;
  std::int32_t MostCombo = 0;
  std::int32_t MostPerfect = 0;
  std::int32_t MostSkipped = 0;
  std::int32_t Level_Jump = 0;
  std::int32_t Level_Move = 0;
  std::int32_t Level_Dura = 0;
  std::int32_t Level_Cmul = 0;
  std::int32_t Level_Pmul = 0;
  std::int32_t AdLastRun = 0;
  std::int32_t AdisCharUpg = 0;
  std::int32_t AdCharUpgTime = 0;

  static constexpr std::size_t kFieldCount = 20;
  // The field names in stored order.
  static const std::array<std::string_view, kFieldCount>& FieldNames();

  // The field with exactly this name, or nullptr.
  std::int32_t* Field(std::string_view name);
  const std::int32_t* Field(std::string_view name) const;

  // One compact JSON object, the fields in order, no white space.
  std::string ToJson() const;
  // Reads a JSON object: members it lacks keep their defaults and members it does not know are ignored.
  // Throws std::invalid_argument for text that is not a JSON object or a known member that is not a
  // 32-bit integer.
  static SavedData FromJson(const std::string& text);

  bool operator==(const SavedData&) const = default;
};

}  // namespace game
