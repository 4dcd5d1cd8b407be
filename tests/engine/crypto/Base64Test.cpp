/*
 * Checks Base64 encoding and strict decoding: known pairs are compared in both directions, a long
 * buffer makes a round trip, and malformed text must throw CryptoError.
 */
#include "engine/crypto/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/crypto/CryptoError.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Base64, Rfc4648TestVectors) {
  // The lengths cover each remainder modulo 3: one byte left over ends in two equals signs, two
  // bytes in one, and a full group in none.
  const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(engine::Base64::Encode(Bytes(plain)), encoded);
    EXPECT_EQ(engine::Base64::Decode(encoded), Bytes(plain)) << encoded;
  }
}

TEST(Base64, RoundTripsEveryByteWithoutLineBreaks) {
  std::vector<std::uint8_t> all;
  // 256 leaves remainder 1 when divided by 3, so over three passes each byte value lands in each
  // position of a 3-byte group. Counting down from 255 makes the text begin with a slash.
  for (int i = 0; i < 256 * 3; ++i) all.push_back(static_cast<std::uint8_t>(255 - i % 256));
  std::string text = engine::Base64::Encode(all);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_NE(text.find('+'), std::string::npos);
  EXPECT_NE(text.find('/'), std::string::npos);
  EXPECT_EQ(engine::Base64::Decode(text), all);
}

TEST(Base64, RejectsTextThatIsNotStandardBase64) {
  // Covers missing, misplaced and surplus padding, text after padding, whitespace, the URL-safe
  // characters - and _, and bytes outside ASCII.
  for (const char* bad : {"Zg", "Zg=", "Z===", "====", "=Zg=", "Zg=a", "Zg==Zg==", "Zm9v\n", "Zm 9", "Zm-v", "Zm_v",
                          "Zm9v====", "Zm9\xc3\xa9", "{\"a\":1}"}) {
    EXPECT_THROW(engine::Base64::Decode(bad), engine::CryptoError) << bad;
  }
}

}  // namespace
