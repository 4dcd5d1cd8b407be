/*
 * Checks AES in ECB mode with padding, against published answers and by round trips, and checks
 * which inputs are refused. Keys and plaintexts are built from counting bytes or hex text, so each
 * case is reproducible. The refusal tests first make a valid ciphertext and then damage one aspect
 * of it, so that the intended check is what throws CryptoError.
 */
#include "engine/crypto/Aes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/crypto/CryptoError.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads two digits per byte, so the text needs an even number of hex digits and no separators.
Bytes Hex(const std::string& hex) {
  Bytes out;
  for (std::size_t i = 0; i < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Counts 0, 1, 2 and so on. The cast would wrap after 255, but the longest use here is 64 bytes.
Bytes Sequence(std::size_t n) {
  Bytes out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(i);
  return out;
}

struct KnownAnswer {
  std::size_t keyLength;
  const char* cipher;
};

// FIPS-197 appendix C: key 00 01 02 ..., plaintext 00112233445566778899aabbccddeeff.
class AesKnownAnswer : public testing::TestWithParam<KnownAnswer> {};

TEST_P(AesKnownAnswer, FirstBlockMatchesTheStandardAndPaddingAddsABlock) {
  Bytes key = Sequence(GetParam().keyLength);
  Bytes plain = Hex("00112233445566778899aabbccddeeff");
  Bytes cipher = engine::Aes::EncryptEcb(key, plain);
  ASSERT_EQ(cipher.size(), 32u);  // a whole block of padding follows a full block
  // Only the first 16 bytes are compared, because the published answer covers the bare block and
  // not the padding block after it.
  EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + 16), Hex(GetParam().cipher));
  EXPECT_EQ(engine::Aes::DecryptEcb(key, cipher), plain);
}

INSTANTIATE_TEST_SUITE_P(Fips197, AesKnownAnswer,
                         testing::Values(KnownAnswer{16, "69c4e0d86a7b0430d8cdb78070b4c55a"},
                                         KnownAnswer{24, "dda97ca4864cdfe06eaf70a0ec0d7191"},
                                         KnownAnswer{32, "8ea2b7ca516745bfeafc49904b496089"}));

TEST(Aes, RoundTripsEveryLengthAroundABlock) {
  Bytes key = Sequence(32);
  // The lengths cross two block boundaries: 15 bytes give 16, 16 give 32 and 33 give 48, so
  // padding is present even when the input fills its blocks.
  for (std::size_t n = 0; n <= 33; ++n) {
    Bytes plain = Sequence(n);
    Bytes cipher = engine::Aes::EncryptEcb(key, plain);
    EXPECT_EQ(cipher.size(), (n / 16 + 1) * 16);
    EXPECT_EQ(engine::Aes::DecryptEcb(key, cipher), plain) << n;
  }
}

TEST(Aes, RejectsKeysOfOtherLengthsBothWays) {
  // Made with a valid key, so in the decrypt calls only the key length can be at fault.
  Bytes cipher = engine::Aes::EncryptEcb(Sequence(32), Sequence(5));
  for (std::size_t length : {0u, 1u, 15u, 17u, 31u, 33u, 64u}) {
    EXPECT_THROW(engine::Aes::EncryptEcb(Sequence(length), Sequence(5)), engine::CryptoError) << length;
    EXPECT_THROW(engine::Aes::DecryptEcb(Sequence(length), cipher), engine::CryptoError) << length;
  }
}

TEST(Aes, RejectsCiphertextThatIsNotWholeBlocks) {
  Bytes key = Sequence(32);
  Bytes cipher = engine::Aes::EncryptEcb(key, Sequence(5));
  EXPECT_THROW(engine::Aes::DecryptEcb(key, Bytes{}), engine::CryptoError);
  EXPECT_THROW(engine::Aes::DecryptEcb(key, Bytes(cipher.begin(), cipher.end() - 1)), engine::CryptoError);
  // Now 17 bytes, one too many; the line above tried 15.
  cipher.push_back(0);
  EXPECT_THROW(engine::Aes::DecryptEcb(key, cipher), engine::CryptoError);
}

// ECB enciphers each block alone, so the first block of a padded encryption is the raw block cipher:
// deciphering it alone exposes the chosen last bytes as padding.
TEST(Aes, RejectsInvalidPadding) {
  Bytes key = Sequence(32);
  // In order: a padding count of 0, a count of 17 which exceeds the block, a count of 2 whose
  // other byte is 3, and a count of 16 whose other bytes are 15.
  for (const char* block : {"000102030405060708090a0b0c0d0e00", "000102030405060708090a0b0c0d0e11",
                            "000102030405060708090a0b0c0d0302", "0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f10"}) {
    Bytes raw = engine::Aes::EncryptEcb(key, Hex(block));
    // Drops the padding block that encryption added, leaving the chosen block last.
    raw.resize(16);
    EXPECT_THROW(engine::Aes::DecryptEcb(key, raw), engine::CryptoError) << block;
  }
  // The last byte 01 removes only itself. The 02 before it is data and must stay, leaving 15
  // bytes.
  Bytes good = engine::Aes::EncryptEcb(key, Hex("000102030405060708090a0b0c0d0201"));
  good.resize(16);
  EXPECT_EQ(engine::Aes::DecryptEcb(key, good), Hex("000102030405060708090a0b0c0d02"));
}

}  // namespace
