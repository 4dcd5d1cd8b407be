/*
 * Ties the record's members to their names, defaults and ranges through one table, kFields, which
 * construction, lookup by name, writing and reading go through. FromJson starts from a default
 * record and overwrites the members it recognises, passing each value through Read, so a loaded
 * field is within its range. ToJson writes what the members hold without checking it, and a write
 * through Field is not checked either.
 */
#include "game/persistence/SavedData.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace game {

namespace {

constexpr std::int32_t kNoLimit = field_kind::kNoLimit;

// ToJson writes the fields in this order. A new field needs an entry here and a larger
// kFieldCount; with too few entries the array would still compile, its last element having an
// empty name and a null member pointer.
constexpr std::array<SavedField, SavedData::kFieldCount> kFields{{
    SavedFields::isRestart,   SavedFields::isFirstPlay, SavedFields::isTutorOn,   SavedFields::isSoundsOn,
    SavedFields::isMusicOn,   SavedFields::HighScore,   SavedFields::Coins,       SavedFields::BestCombo,
    SavedFields::BestPerfect, SavedFields::MostCombo,   SavedFields::MostPerfect, SavedFields::MostSkipped,
    SavedFields::Level_Jump,  SavedFields::Level_Move,  SavedFields::Level_Dura,  SavedFields::Level_Cmul,
    SavedFields::Level_Pmul,  SavedFields::AdLastRun,   SavedFields::AdisCharUpg, SavedFields::AdCharUpgTime,
}};

const SavedField* Find(std::string_view name) {
  for (const SavedField& f : kFields)
    if (f.name == name) return &f;
  return nullptr;
}

// A whole number held to the field's range, or the field's default for a value that is not a whole number
// (text, a fraction, null, true or false, a number past the 64-bit range); the line saying which goes to
// `notes`.
std::int32_t Read(const nlohmann::json& value, const SavedField& field, std::vector<std::string>* notes) {
  if (!value.is_number_integer()) {
    if (notes)
      notes->push_back("of the wrong type: " + std::string(field.name) + " " + value.dump() +
                       " is not a whole number; using " + std::to_string(field.defaultValue));
    return field.defaultValue;
  }
  // Every JSON integer is within the 64-bit range of one of the two readings.
  const bool huge = value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(kNoLimit);
  // An unsigned number too big for 64 signed bits could turn negative in the conversion and be
  // held to the minimum. Replacing it with one past the 32-bit limit avoids that: 3000000000
  // becomes 2147483648, is held to 2147483647 in a Count field, and still differs from the held
  // value, so it is noted.
  const std::int64_t v = huge ? std::int64_t{kNoLimit} + 1 : value.get<std::int64_t>();
  const std::int64_t held = std::clamp<std::int64_t>(v, field.min, field.max);
  if (held != v && notes)
    notes->push_back("out of range: " + std::string(field.name) + " " + value.dump() + " is outside " +
                     std::to_string(field.min) + " to " + std::to_string(field.max) + "; using " +
                     std::to_string(held));
  return static_cast<std::int32_t>(held);
}

}  // namespace

SavedData::SavedData() {
  for (const SavedField& f : kFields) this->*(f.member) = f.defaultValue;
}

const std::array<SavedField, SavedData::kFieldCount>& SavedData::Fields() { return kFields; }

const std::array<std::string_view, SavedData::kFieldCount>& SavedData::FieldNames() {
  static const auto names = [] {
    std::array<std::string_view, kFieldCount> out{};
    for (std::size_t i = 0; i < kFieldCount; ++i) out[i] = kFields[i].name;
    return out;
  }();
  return names;
}

std::int32_t* SavedData::Field(std::string_view name) {
  const SavedField* f = Find(name);
  return f ? &(this->*(f->member)) : nullptr;
}

const std::int32_t* SavedData::Field(std::string_view name) const {
  const SavedField* f = Find(name);
  return f ? &(this->*(f->member)) : nullptr;
}

std::string SavedData::ToJson() const {
  std::string out = "{";
  for (const SavedField& f : kFields) {
    // Only the opening brace is there before the first field, so a length of 1 means no comma yet.
    if (out.size() > 1) out += ',';
    out += '"';
    out += f.name;
    out += "\":";
    out += std::to_string(this->*(f.member));
  }
  out += '}';
  return out;
}

SavedData SavedData::FromJson(const std::string& text, std::vector<std::string>* notes) {
  // With exceptions off, parse returns a discarded value for bad text, so both failures become the
  // one exception, which GameData::Load answers with the defaults.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) throw std::invalid_argument("not a saved record");
  SavedData data;
  for (const auto& [name, value] : json.items())
    if (const SavedField* f = Find(name)) data.*(f->member) = Read(value, *f, notes);
  return data;
}

}  // namespace game
