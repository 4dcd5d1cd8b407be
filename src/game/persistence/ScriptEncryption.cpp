/*
 * Builds and takes apart the text that Encrypt enciphers. Encrypt hides the payload between a
 * random prefix and a random salt, and Decrypt undoes the layers in reverse: Base64, AES, prefix,
 * marker, length field, salt. The two must agree on the prefix length, the marker and on counting
 * in UTF-16 units, so a change to one side needs the same change in the other, and text already
 * stored follows the old layout. Nothing is kept between calls; the key comes in with each one.
 */
#include "game/persistence/ScriptEncryption.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "BuildSettings.h"
#include "engine/crypto/Aes.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"
#include "engine/crypto/PseudoRandom.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/crypto/Utf8.h"
#include "engine/device/Log.h"

namespace game {

namespace {

// Decrypt ends the length field at the first closing brace and strips braces from it, so a brace
// inside the marker would break the parsing. Keeping to ASCII makes one byte equal one UTF-16
// unit.
constexpr bool IsValidMarker(std::string_view m) {
  if (m.size() != 33) return false;
  for (char c : m)
    if (c < 0x20 || c > 0x7E || c == '{' || c == '}') return false;
  return true;
}
static_assert(IsValidMarker(build_settings::kSaveMarker),
              "TOLVANE_SAVE_MARKER must be 33 printable ASCII characters without braces");

// Bytes passes a key on as its characters, with no hex decoding, so 32 digits give a 32-byte key.
constexpr bool IsValidKey(std::string_view k) {
  if (k.size() != 32) return false;
  for (char c : k)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}
static_assert(IsValidKey(build_settings::kSaveKey), "TOLVANE_SAVE_KEY must be 32 lowercase hexadecimal digits");

// The span borrows the string's storage, so the string must outlive it.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::u16string Utf16(std::string_view s) { return engine::Utf8::ToUtf16(s); }

// ASCII (every record the game saves) comes through UTF-16 and back as it was.
bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The search resumes where the cut was made, so a match formed with earlier characters stays:
// removing "ab" from "aabb" leaves "ab". An empty `what` would loop forever.
std::u16string RemoveAll(std::u16string text, std::u16string_view what) {
  for (std::size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at))
    text.erase(at, what.size());
  return text;
}

// A decimal integer with an optional sign and nothing else.
long long ParseLength(const std::u16string& field) {
  std::size_t i = (!field.empty() && (field[0] == u'-' || field[0] == u'+')) ? 1 : 0;
  // Catches both an empty field and a lone sign, which also makes reading field[0] at the end
  // valid.
  if (i == field.size()) throw engine::CryptoError("the length field is not a number");
  long long n = 0;
  for (; i < field.size(); ++i) {
    if (field[i] < u'0' || field[i] > u'9') throw engine::CryptoError("the length field is not a number");
    n = n * 10 + (field[i] - u'0');
    // Testing after each digit keeps n small enough that the next multiplication by ten cannot
    // overflow.
    if (n > 1'000'000'000LL) throw engine::CryptoError("the length field is out of range");
  }
  return field[0] == u'-' ? -n : n;
}

}  // namespace

const std::string ScriptEncryption::saltIndicatior = build_settings::kSaveMarker;
const std::string ScriptEncryption::kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&()*+,-./:";

void ScriptEncryption::StartScript() { engine::Log::Info("Script: ScriptEncryption loaded."); }

std::string ScriptEncryption::RandomString(int length) {
  engine::PseudoRandom random = engine::PseudoRandom::FromClock();
  std::string out;
  // The bound 76 is the alphabet's length and must change with it.
  for (int i = 0; i < length; ++i) out += kAlphabet[static_cast<std::size_t>(random.Below(76))];
  return out;
}

// The result can have fewer UTF-16 units than `max`, since a valid multi-byte sequence decodes to
// fewer units than bytes: C3 A9 becomes one. Encrypt therefore measures the salt instead of
// assuming 32. A negative `max` counts as zero.
std::string ScriptEncryption::GetSalt(int max) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max(max, 0)));
  engine::SecureRandom::FillNonZero(bytes);
  return engine::Utf8::FromUtf16(engine::Utf8::ToUtf16(std::span<const std::uint8_t>(bytes)));
}

// The plaintext is the UTF-8 of the UTF-16 text prefix + marker + "{" + the salt's length in UTF-16 units +
// "}" + payload + salt. It is put together in UTF-8 straight away: the prefix and the marker are ASCII and
// the salt is well-formed already; only the payload is taken through UTF-16, which turns ill-formed bytes
// into U+FFFD as the whole text's round trip would.
std::string ScriptEncryption::Encrypt(const std::string& toEncrypt, const std::string& key) {
  const std::string prefix = RandomString(startSaltLength);
  const std::string salt = GetSalt(endSaltLength);
  const std::string bytes = prefix + saltIndicatior + "{" + std::to_string(Utf16(salt).size()) + "}" +
                            (IsAscii(toEncrypt) ? toEncrypt : engine::Utf8::FromUtf16(Utf16(toEncrypt))) + salt;
  return engine::Base64::Encode(engine::Aes::EncryptEcb(Bytes(key), Bytes(bytes)));
}

std::string ScriptEncryption::Decrypt(const std::string& toDecrypt, const std::string& key) {
  std::vector<std::uint8_t> cipher = engine::Base64::Decode(toDecrypt);
  std::vector<std::uint8_t> plainBytes = engine::Aes::DecryptEcb(Bytes(key), cipher);
  std::u16string text = engine::Utf8::ToUtf16(std::span<const std::uint8_t>(plainBytes));
  // Without this test a short text would be emptied by the erase and end up as a marker mismatch
  // instead of an exception.
  if (text.size() < static_cast<std::size_t>(startSaltLength))
    throw engine::CryptoError("the deciphered text is shorter than its prefix");
  text.erase(0, startSaltLength);

  const std::u16string marker = Utf16(saltIndicatior);
  if (!text.starts_with(marker)) {
    engine::Log::Error("ERROR: could not decrypt properly");
    return engine::Utf8::FromUtf16(text);
  }
  // The marker holds no brace, so the first one found closes the length field, even when the
  // payload has braces of its own.
  std::size_t close = text.find(u'}');
  if (close == std::u16string::npos) throw engine::CryptoError("the length field is not closed");
  // With the marker and braces gone only the number is left: marker + "{30}" becomes "30".
  std::u16string field = RemoveAll(RemoveAll(RemoveAll(text.substr(0, close + 1), marker), u"{"), u"}");
  long long n = ParseLength(field);
  text.erase(0, close + 1);
  if (n > 0) {
    // A length beyond the text would make the subtraction below wrap around. With 42 units left
    // and n = 32, the erase starts at unit 10 and keeps the ten units of payload.
    if (static_cast<std::size_t>(n) > text.size()) throw engine::CryptoError("the salt is longer than the text");
    text.erase(text.size() - static_cast<std::size_t>(n));
  }
  return engine::Utf8::FromUtf16(text);
}

}  // namespace game
