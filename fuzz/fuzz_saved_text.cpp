// The saved game's stored text: deciphered and read as a record, or refused with an exception. Whatever
// loads is held to the fields' ranges and comes back the same through its own JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "game/persistence/SavedData.h"
#include "game/persistence/ScriptEncryption.h"

namespace {

void CheckRecord(const std::string& json) {
  game::SavedData record;
  std::vector<std::string> clamped;
  try {
    record = game::SavedData::FromJson(json, &clamped);
  } catch (const std::invalid_argument&) {
    return;
  }
  for (const game::SavedField& f : game::SavedData::Fields()) {
    const std::int32_t v = record.*(f.member);
    if (v < f.min || v > f.max) std::abort();
  }
  if (game::SavedData::FromJson(record.ToJson()) != record) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckRecord(text);  // the record's JSON on its own
  game::ScriptEncryption crypt;
  std::string json;
  try {
    json = crypt.Decrypt(text, build_settings::kSaveKey);
  } catch (const std::exception&) {
    return 0;
  }
  CheckRecord(json);
  return 0;
}
