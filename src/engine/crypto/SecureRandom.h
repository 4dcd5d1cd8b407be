#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace engine {

// Cryptographic random bytes: the operating system's, through OpenSSL's seed source. Tests may put a
// fixed source in its place.
class SecureRandom {
 public:
  using Source = std::function<void(std::span<std::uint8_t>)>;

  // Throws CryptoError when the generator fails.
  static void Fill(std::span<std::uint8_t> out);
  // Every byte in 1..255: zeros are drawn again.
  static void FillNonZero(std::span<std::uint8_t> out);

  // Replaces the source for this process (nullptr restores the system's). For tests.
  static void SetSource(Source source);
};

}  // namespace engine
