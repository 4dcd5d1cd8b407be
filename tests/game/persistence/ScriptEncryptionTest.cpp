/*
 * Tests the save-text cipher from both ends: whole round trips through Encrypt and Decrypt, and
 * single steps, where sealed::Unseal lays the plaintext open or sealed::Seal enciphers one built
 * by hand. That plaintext is a 32-character prefix, a 33-character marker, a length in braces, the
 * payload and a salt, which is why offsets 32, 65 and 69 recur. The fixture captures the log and
 * can replace the shared random source, so its teardown must run before the next test.
 */
#include "game/persistence/ScriptEncryption.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SealedText.h"
#include "TempDir.h"
#include "engine/crypto/CryptoError.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/crypto/Utf8.h"
#include "engine/device/Log.h"

namespace {

using game::ScriptEncryption;
// The tests need this to be 32 bytes long: its first 31 bytes and a 33-byte extension must be
// refused, while its first 16 must work.
const std::string kKey = build_settings::kSaveKey;

class ScriptEncryptionTest : public testing::Test {
 protected:
  void SetUp() override { engine::Log::Capture(50); }
  void TearDown() override {
    // A source set by FixSalt would otherwise outlive its test and feed later ones.
    engine::SecureRandom::SetSource(nullptr);
    engine::Log::Capture(0);
  }
  // The salt source yields these bytes, again and again.
  static void FixSalt(const std::string& bytes) {
    // The bytes are captured by value because the source is called after FixSalt has returned.
    // They must not be empty, as the index is taken modulo their count. Each call starts again at
    // the first byte, so "}{7" fills 32 bytes as ten repeats and "}{".
    engine::SecureRandom::SetSource([bytes](std::span<std::uint8_t> out) {
      for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(bytes[i % bytes.size()]);
    });
  }
  ScriptEncryption crypt;
};

TEST_F(ScriptEncryptionTest, PayloadsComeBackUnchanged) {
  const std::string record =
      "{\"isRestart\":0,\"isFirstPlay\":0,\"isTutorOn\":1,\"isSoundsOn\":1,\"isMusicOn\":1,\"HighScore\":0}";
  // Braces, digits, the marker itself and a copy of the header show that Decrypt is not misled by
  // a payload that looks like its own framing. The 5000 characters span many cipher blocks.
  for (const std::string& payload :
       {std::string(), record, std::string("}{{}}{"), std::string("17"), std::string("{17}"),
        ScriptEncryption::saltIndicatior, ScriptEncryption::saltIndicatior + "{5}x}",
        std::string("T\xC3\xB6lvane \xF0\x9F\x98\x80 \xEF\xBF\xBD"), std::string(5000, 'z')}) {
    EXPECT_EQ(crypt.Decrypt(crypt.Encrypt(payload, kKey), kKey), payload) << payload;
  }
  // A marker mismatch logs an ERROR line, so the round trips must leave none.
  EXPECT_FALSE(engine::Log::CapturedContaining("ERROR"));
}

// Ill-formed UTF-8 in a payload is stored as U+FFFD, one for each maximal ill-formed part.
TEST_F(ScriptEncryptionTest, IllFormedPayloadBytesComeBackAsReplacementCharacters) {
  // The literals are split because a hex escape would swallow a following "b" or "c" as another
  // digit. The cut-off pair E2 82 gives one replacement character, not two.
  EXPECT_EQ(crypt.Decrypt(crypt.Encrypt("a\xFF"
                                        "b\xE2\x82"
                                        "c\xC3",
                                        kKey),
                          kKey),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD"
            "c\xEF\xBF\xBD");
}

TEST_F(ScriptEncryptionTest, TheSamePayloadEnciphersDifferentlyEachTime) {
  // Key and payload are equal and ECB is deterministic, so the difference can only come from the
  // random characters around the payload.
  std::string a = crypt.Encrypt("payload", kKey);
  std::string b = crypt.Encrypt("payload", kKey);
  EXPECT_NE(a, b);
  EXPECT_EQ(crypt.Decrypt(a, kKey), "payload");
  EXPECT_EQ(crypt.Decrypt(b, kKey), "payload");
}

TEST_F(ScriptEncryptionTest, PlaintextIsPrefixMarkerLengthPayloadSalt) {
  std::string plain = sealed::Unseal(crypt.Encrypt("{\"Coins\":5}", kKey));
  std::u16string text = engine::Utf8::ToUtf16(plain);
  for (char16_t c : text.substr(0, 32))
    EXPECT_NE(ScriptEncryption::kAlphabet.find(static_cast<char>(c)), std::string::npos);
  EXPECT_EQ(plain.substr(32, 33), ScriptEncryption::saltIndicatior);
  ASSERT_EQ(plain[65], '{');
  ASSERT_EQ(plain[68], '}');
  // The length has two digits here because 32 salt bytes decode to 11 to 32 units: fewest for ten
  // three-byte characters and a truncated one, most when each byte gives a unit.
  int n = std::stoi(plain.substr(66, 2));
  EXPECT_GE(n, 11);
  EXPECT_LE(n, 32);
  // The length counts UTF-16 units, so the salt is cut from the converted text; a byte count would
  // go wrong for a salt that is not ASCII.
  std::u16string rest = engine::Utf8::ToUtf16(plain.substr(69));
  EXPECT_EQ(engine::Utf8::FromUtf16(rest.substr(0, rest.size() - n)), "{\"Coins\":5}");
  EXPECT_EQ(rest.find(u'\0'), std::u16string::npos);  // the salt's bytes are never zero
}

struct SaltCase {
  const char* name;
  std::string bytes;  // repeated to fill 32
  // Length of the salt in UTF-16 units after decoding, with ill-formed parts replaced.
  int units;
};

class ScriptEncryptionSalt : public ScriptEncryptionTest, public testing::WithParamInterface<SaltCase> {};

// The length field counts the UTF-16 units of the decoded salt, and exactly that many are cut.
TEST_P(ScriptEncryptionSalt, LengthFieldCountsUtf16Units) {
  FixSalt(GetParam().bytes);
  // The fixed source starts over at each call, so this is the same salt that Encrypt appends
  // below.
  std::string salt = ScriptEncryption::GetSalt(32);
  EXPECT_EQ(engine::Utf8::ToUtf16(salt).size(), static_cast<std::size_t>(GetParam().units));
  std::string stored = crypt.Encrypt("payload", kKey);
  std::string plain = sealed::Unseal(stored);
  EXPECT_EQ(plain.substr(65, 4), "{" + std::to_string(GetParam().units) + "}");
  EXPECT_EQ(plain.substr(69), "payload" + salt);
  EXPECT_EQ(crypt.Decrypt(stored, kKey), "payload");
}

// The counts follow from the decoding: eight four-byte characters are two surrogates each, 16; ten
// three-byte ones and a truncated one make 11; each lone 0x80 becomes its own U+FFFD, 32. The
// braces case checks that a salt resembling a header does no harm.
INSTANTIATE_TEST_SUITE_P(Salts, ScriptEncryptionSalt,
                         testing::Values(
                             // 15 two-byte characters and "AB": 32 bytes, 17 units.
                             SaltCase{"Seventeen",
                                      "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                                      "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                                      "AB",
                                      17},
                             SaltCase{"Ascii", "a", 32}, SaltCase{"FourByteCharactersCountTwo", "\xF0\x9F\x98\x80", 16},
                             SaltCase{"ThreeByteCharactersAndATruncatedOne",
                                      "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
                                      "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82",
                                      11},
                             SaltCase{"InvalidBytesEachReplaced", "\x80", 32}, SaltCase{"BracesAndDigits", "}{7", 32}),
                         [](const testing::TestParamInfo<SaltCase>& info) { return info.param.name; });

TEST_F(ScriptEncryptionTest, RandomStringDrawsFromSeventySixCharacters) {
  const std::string& a = ScriptEncryption::kAlphabet;
  EXPECT_EQ(a.size(), 76u);
  // As many distinct characters as characters means no duplicates, and 26 + 26 + 10 + 14 = 76
  // leaves room for no other kind.
  EXPECT_EQ(std::set<char>(a.begin(), a.end()).size(), 76u);
  EXPECT_EQ(std::count_if(a.begin(), a.end(), ::isupper), 26);
  EXPECT_EQ(std::count_if(a.begin(), a.end(), ::islower), 26);
  EXPECT_EQ(std::count_if(a.begin(), a.end(), ::isdigit), 10);
  EXPECT_EQ(std::count_if(a.begin(), a.end(), ::ispunct), 14);
  // With uniform draws, the chance that 4000 of them miss some character is below 1e-20, so the
  // check is not flaky.
  std::string s = ScriptEncryption::RandomString(4000);
  EXPECT_EQ(s.size(), 4000u);
  EXPECT_EQ(std::set<char>(s.begin(), s.end()).size(), 76u);  // every character turns up, none outside
  EXPECT_EQ(s.find_first_not_of(a), std::string::npos);
}

TEST_F(ScriptEncryptionTest, TheMarkerIsABuildSettingOfTheRightForm) {
  const std::string& m = ScriptEncryption::saltIndicatior;
  EXPECT_EQ(m, build_settings::kSaveMarker);
  // The fixed offset 65 of the length field is the prefix's 32 plus these 33.
  EXPECT_EQ(m.size(), 33u);
  EXPECT_EQ(m.find_first_of("{}"), std::string::npos);
}

TEST_F(ScriptEncryptionTest, KeysThatAreNotAesKeysFailBothWays) {
  std::string stored = crypt.Encrypt("x", kKey);
  for (const std::string& key : {std::string(), std::string("short"), kKey.substr(0, 31), kKey + "0"}) {
    EXPECT_THROW(crypt.Encrypt("x", key), engine::CryptoError) << key.size();
    EXPECT_THROW(crypt.Decrypt(stored, key), engine::CryptoError) << key.size();
  }
  EXPECT_EQ(crypt.Decrypt(crypt.Encrypt("x", kKey.substr(0, 16)), kKey.substr(0, 16)), "x");  // AES-128 works too
}

struct BadText {
  const char* name;
  std::string stored;
};

class ScriptEncryptionBadInput : public ScriptEncryptionTest, public testing::WithParamInterface<BadText> {};

// Asks only for std::exception, so a case does not fix which stage rejects the text.
TEST_P(ScriptEncryptionBadInput, Throws) { EXPECT_THROW(crypt.Decrypt(GetParam().stored, kKey), std::exception); }

std::string BadPadding() {
  // One block deciphering to bytes ending in 0x00: no valid padding.
  std::string raw = sealed::Seal(std::string(15, 'a') + std::string(1, '\0'));
  auto bytes = engine::Base64::Decode(raw);
  // Sixteen plaintext bytes fill a block, so the padding went into a second one; cutting that off
  // leaves the zero byte to be read as padding.
  bytes.resize(16);
  return engine::Base64::Encode(bytes);
}

// The later cases pass the cipher and fail in the framing. NoClosingBrace keeps 32 + 33 + 3 = 68
// bytes, ending just before the brace; LengthLongerThanTheRest asks for 50 units where "payload"
// has 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptEncryptionBadInput,
    testing::Values(BadText{"Empty", ""}, BadText{"NotBase64", "not base64!"},
                    BadText{"NotWholeBlocks", engine::Base64::Encode(std::vector<std::uint8_t>(20, 7))},
                    BadText{"BadPadding", BadPadding()},
                    BadText{"ShorterThanThePrefix", sealed::Seal(std::string(31, 'P'))},
                    BadText{"NoClosingBrace", sealed::Seal(sealed::Envelope("17", "").substr(0, 68) + "payload")},
                    BadText{"EmptyLengthField", sealed::Seal(sealed::Envelope("", "payload"))},
                    BadText{"LengthNotANumber", sealed::Seal(sealed::Envelope("1x", "payload salt"))},
                    BadText{"LengthLongerThanTheRest", sealed::Seal(sealed::Envelope("50", "payload"))}),
    [](const testing::TestParamInfo<BadText>& info) { return info.param.name; });

TEST_F(ScriptEncryptionTest, AZeroLengthFieldCutsNothing) {
  EXPECT_EQ(crypt.Decrypt(sealed::Seal(sealed::Envelope("0", "payload")), kKey), "payload");
  // A length equal to all that remains is still valid and leaves an empty payload.
  EXPECT_EQ(crypt.Decrypt(sealed::Seal(sealed::Envelope("7", "payload")), kKey), "");
}

TEST_F(ScriptEncryptionTest, AMarkerMismatchIsLoggedAndTheTextAfterThePrefixReturned) {
  std::string plain = std::string(32, 'P') + "not the marker {12} payload";
  // Only the prefix is removed: without the marker, "{12}" is not taken for a length field.
  EXPECT_EQ(crypt.Decrypt(sealed::Seal(plain), kKey), "not the marker {12} payload");
  EXPECT_TRUE(engine::Log::Captured("ERROR: could not decrypt properly"));
}

TEST_F(ScriptEncryptionTest, AnotherKeyFailsOrYieldsUnusableText) {
  const std::string other = "0123456789abcdef0123456789abcdef";
  for (int i = 0; i < 20; ++i) {
    std::string stored = crypt.Encrypt("{\"Coins\":5}", other);
    // Either outcome is right. A wrong key mostly leaves invalid padding, which throws, but by
    // chance the last byte can pass as padding, and then the marker check has to catch it.
    try {
      EXPECT_NE(crypt.Decrypt(stored, kKey), "{\"Coins\":5}");
      EXPECT_TRUE(engine::Log::Captured("ERROR: could not decrypt properly"));
    } catch (const engine::CryptoError&) {
    }
  }
}

// Returns the command's standard output and puts its pclose result in status, which stays
// untouched if the pipe cannot be opened.
std::string RunCommand(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  status = pclose(pipe);
  return out;
}

// The stored form deciphers with a tool nobody here wrote.
TEST_F(ScriptEncryptionTest, OpensslCommandLineDeciphersTheStoredText) {
  // Starts nonzero so that a failure to open the pipe also fails the check below.
  int status = -1;
  RunCommand("openssl version > /dev/null 2>&1", status);
  ASSERT_EQ(status, 0) << "the openssl command-line tool is needed (Debian package openssl)";
  const std::string key = "00112233445566778899aabbccddeeff";  // a test key: the build's key stays private
  const std::string payload = "{\"isRestart\":0,\"Coins\":42,\"name\":\"T\xC3\xB6lvane\"}";
  std::string stored = crypt.Encrypt(payload, key);
  const testing_support::TempDir temp;
  const std::string file = (temp / "stored.txt").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // openssl reads it.
  std::ofstream(file) << stored;
  std::string hexKey;
  // The -K option takes hex, so each key character is spelt as its byte value, "0" as 30: 32
  // characters give the 64 digits of an AES-256 key.
  for (unsigned char c : key) {
    char h[3];
    std::snprintf(h, sizeof h, "%02x", c);
    hexKey += h;
  }
  std::string plain = RunCommand("openssl enc -d -aes-256-ecb -base64 -A -K " + hexKey + " -in " + file, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(plain.substr(32, 33), ScriptEncryption::saltIndicatior);
  // Searching from the length field skips any brace in the random prefix.
  std::size_t close = plain.find('}', 65);
  ASSERT_NE(close, std::string::npos);
  EXPECT_EQ(plain.substr(close + 1, payload.size()), payload);
}

}  // namespace
