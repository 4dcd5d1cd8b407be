#include "game/persistence/SavedData.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace game {

namespace {

using Member = std::int32_t SavedData::*;

struct FieldEntry {
  std::string_view name;
  Member member;
};

constexpr std::array<FieldEntry, SavedData::kFieldCount> kFields{{
    {"isRestart", &SavedData::isRestart},
    {"isFirstPlay", &SavedData::isFirstPlay},
    {"isTutorOn", &SavedData::isTutorOn},
    {"isSoundsOn", &SavedData::isSoundsOn},
    {"isMusicOn", &SavedData::isMusicOn},
    {"HighScore", &SavedData::HighScore},
    {"Coins", &SavedData::Coins},
    {"BestCombo", &SavedData::BestCombo},
    {"BestPerfect", &SavedData::BestPerfect},
    {"MostCombo", &SavedData::MostCombo},
    {"MostPerfect", &SavedData::MostPerfect},
    {"MostSkipped", &SavedData::MostSkipped},
    {"Level_Jump", &SavedData::Level_Jump},
    {"Level_Move", &SavedData::Level_Move},
    {"Level_Dura", &SavedData::Level_Dura},
    {"Level_Cmul", &SavedData::Level_Cmul},
    {"Level_Pmul", &SavedData::Level_Pmul},
    {"AdLastRun", &SavedData::AdLastRun},
    {"AdisCharUpg", &SavedData::AdisCharUpg},
    {"AdCharUpgTime", &SavedData::AdCharUpgTime},
}};

const FieldEntry* Find(std::string_view name) {
  for (const FieldEntry& f : kFields)
    if (f.name == name) return &f;
  return nullptr;
}

std::int32_t AsInt32(const nlohmann::json& value, std::string_view name) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  if (value.is_number_unsigned() && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax))
    return static_cast<std::int32_t>(value.get<std::uint64_t>());
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    std::int64_t v = value.get<std::int64_t>();
    if (v >= kMin && v <= kMax) return static_cast<std::int32_t>(v);
  }
  throw std::invalid_argument("member " + std::string(name) + " is not a 32-bit integer");
}

}  // namespace

const std::array<std::string_view, SavedData::kFieldCount>& SavedData::FieldNames() {
  static const auto names = [] {
    std::array<std::string_view, kFieldCount> out{};
    for (std::size_t i = 0; i < kFieldCount; ++i) out[i] = kFields[i].name;
    return out;
  }();
  return names;
}

std::int32_t* SavedData::Field(std::string_view name) {
  const FieldEntry* f = Find(name);
  return f ? &(this->*(f->member)) : nullptr;
}

const std::int32_t* SavedData::Field(std::string_view name) const {
  const FieldEntry* f = Find(name);
  return f ? &(this->*(f->member)) : nullptr;
}

std::string SavedData::ToJson() const {
  std::string out = "{";
  for (const FieldEntry& f : kFields) {
    if (out.size() > 1) out += ',';
    out += '"';
    out += f.name;
    out += "\":";
    out += std::to_string(this->*(f.member));
  }
  out += '}';
  return out;
}

SavedData SavedData::FromJson(const std::string& text) {
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) throw std::invalid_argument("not a saved record");
  SavedData data;
  for (const auto& [name, value] : json.items())
    if (const FieldEntry* f = Find(name)) data.*(f->member) = AsInt32(value, name);
  return data;
}

}  // namespace game
