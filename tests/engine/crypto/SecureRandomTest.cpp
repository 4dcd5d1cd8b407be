/*
 * Checks the secure byte source and the seeded generator. The secure tests either draw real bytes
 * or inject a source through SetSource to force zeros at known moments. The seeded generator is
 * tested by running two instances in step.
 */
#include "engine/crypto/SecureRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "engine/crypto/CryptoError.h"
#include "engine/crypto/PseudoRandom.h"

namespace {

class SecureRandomTest : public testing::Test {
 protected:
  // The source is shared static state, and one test's lambda refers to a local variable, so it
  // must not outlast the test.
  void TearDown() override { engine::SecureRandom::SetSource(nullptr); }
};

TEST_F(SecureRandomTest, SystemBytesDifferBetweenCalls) {
  std::array<std::uint8_t, 32> a{}, b{};
  engine::SecureRandom::Fill(a);
  engine::SecureRandom::Fill(b);
  EXPECT_NE(a, b);
}

// More than the seed source hands out in one request: every part of the buffer is filled.
TEST_F(SecureRandomTest, ALargeRequestIsFilledToTheEnd) {
  std::vector<std::uint8_t> bytes(1 << 20, 0);
  engine::SecureRandom::Fill(bytes);
  const std::size_t quarter = bytes.size() / 4;
  for (std::size_t part = 0; part < 4; ++part) {
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(part * quarter);
    EXPECT_GT(std::count(begin, begin + static_cast<std::ptrdiff_t>(quarter), 0), 0) << "part " << part;
    // A quarter holds 262144 bytes, where about 1024 zeros are expected by chance. The limit of
    // 2048 leaves room for that, while a stretch of more than 2048 unfilled bytes would exceed it.
    EXPECT_LT(std::count(begin, begin + static_cast<std::ptrdiff_t>(quarter), 0),
              static_cast<std::ptrdiff_t>(quarter / 128))
        << "part " << part;
  }
}

TEST_F(SecureRandomTest, NonZeroDrawsZerosAgain) {
  int calls = 0;
  engine::SecureRandom::SetSource([&](std::span<std::uint8_t> out) {
    // The first call, with calls at 0, gives only zeros, so FillNonZero has to ask at least once
    // more, which the count confirms.
    for (auto& b : out) b = (calls % 3 == 0) ? 0 : static_cast<std::uint8_t>(calls);  // zeros every third call
    ++calls;
  });
  std::array<std::uint8_t, 32> bytes{};
  engine::SecureRandom::FillNonZero(bytes);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), 0);
  EXPECT_GT(calls, 1);
}

TEST_F(SecureRandomTest, NonZeroGivesUpOnASourceOfZeros) {
  // With no usable byte ever coming, retrying must end in an exception and not loop forever.
  engine::SecureRandom::SetSource([](std::span<std::uint8_t> out) { std::fill(out.begin(), out.end(), 0); });
  std::array<std::uint8_t, 4> bytes{};
  EXPECT_THROW(engine::SecureRandom::FillNonZero(bytes), engine::CryptoError);
}

TEST(PseudoRandom, StaysInRangeCoversItAndRepeatsForASeed) {
  engine::PseudoRandom a(42), b(42);
  std::set<int> seen;
  // About 263 draws per value, enough for each of the 76 to turn up. Both generators must advance
  // together, so b is drawn once for each draw of a.
  for (int i = 0; i < 20000; ++i) {
    int v = a.Below(76);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 76);
    EXPECT_EQ(v, b.Below(76));
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 76u);
}

}  // namespace
