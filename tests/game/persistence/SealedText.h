#pragma once

#include <span>
#include <string>

#include "BuildSettings.h"
#include "engine/crypto/Aes.h"
#include "engine/crypto/Base64.h"
#include "game/persistence/ScriptEncryption.h"

// Builds stored texts by hand, to feed the cipher exactly the plaintext a case needs.
namespace sealed {

inline std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Enciphers `plain` (UTF-8 bytes) as the game stores it.
inline std::string Seal(const std::string& plain, const std::string& key = build_settings::kSaveKey) {
  return engine::Base64::Encode(engine::Aes::EncryptEcb(Bytes(key), Bytes(plain)));
}

inline std::string Unseal(const std::string& stored, const std::string& key = build_settings::kSaveKey) {
  auto bytes = engine::Aes::DecryptEcb(Bytes(key), engine::Base64::Decode(stored));
  return {bytes.begin(), bytes.end()};
}

// A 32-character prefix, the marker and the header "{" + field + "}", then the rest.
inline std::string Envelope(const std::string& field, const std::string& rest) {
  return std::string(32, 'P') + game::ScriptEncryption::saltIndicatior + "{" + field + "}" + rest;
}

}  // namespace sealed
