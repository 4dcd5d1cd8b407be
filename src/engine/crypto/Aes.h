#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// AES in ECB mode with PKCS#7 padding. The key length (16, 24 or 32 bytes) picks AES-128, -192 or -256.
// Throws CryptoError for a key of another length, a ciphertext that is not whole blocks, or bad padding.
class Aes {
 public:
  static std::vector<std::uint8_t> EncryptEcb(std::span<const std::uint8_t> key, std::span<const std::uint8_t> plain);
  static std::vector<std::uint8_t> DecryptEcb(std::span<const std::uint8_t> key, std::span<const std::uint8_t> cipher);
};

}  // namespace engine
