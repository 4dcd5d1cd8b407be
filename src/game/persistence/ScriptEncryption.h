#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace game {

// The cipher of the saved record's stored form. The plaintext, in UTF-16 units, is a random prefix, the
// marker, "{" + the salt's length + "}", the payload and a random salt; it is enciphered as UTF-8 with
// AES-ECB (PKCS#7) and written as Base64. Every failure is thrown to the caller.
class ScriptEncryption : public engine::Component {
 public:
  static const std::string saltIndicatior;  // the marker, a build setting
  static constexpr int startSaltLength = 32;
  static constexpr int endSaltLength = 32;
  static const std::string kAlphabet;  // of the random prefix: 76 characters

  void StartScript();

  std::string Encrypt(const std::string& toEncrypt, const std::string& key);
  // A marker mismatch is logged and the text after the prefix returned; every other failure throws.
  std::string Decrypt(const std::string& toDecrypt, const std::string& key);

  // `length` characters of the alphabet from a clock-seeded generator.
  static std::string RandomString(int length);
  // `max` cryptographically random non-zero bytes decoded as UTF-8 (U+FFFD for invalid sequences).
  static std::string GetSalt(int max);
};

}  // namespace game
