/*
 * Encrypts and decrypts whole buffers with OpenSSL's AES in ECB mode. Both public methods go
 * through Run, which starts the library, picks the cipher from the key length and feeds the input
 * in one update and one final step.
 */
#include "engine/crypto/Aes.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/crypto/CryptoError.h"
#include "engine/crypto/CryptoLibrary.h"

namespace engine {

namespace {

constexpr std::size_t kBlock = 16;

const EVP_CIPHER* CipherFor(std::size_t keyLength) {
  switch (keyLength) {
    case 16:
      return EVP_aes_128_ecb();
    case 24:
      return EVP_aes_192_ecb();
    case 32:
      return EVP_aes_256_ecb();
    default:
      throw CryptoError("AES key must be 16, 24 or 32 bytes, not " + std::to_string(keyLength));
  }
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::vector<std::uint8_t> Run(std::span<const std::uint8_t> key, std::span<const std::uint8_t> input, bool encrypt) {
  CryptoLibrary::Start();
  const EVP_CIPHER* cipher = CipherFor(key.size());
  // Padding makes even an empty plaintext one full block, so a valid ciphertext is never empty.
  if (!encrypt && (input.empty() || input.size() % kBlock != 0))
    throw CryptoError("AES ciphertext is not a whole number of blocks");
  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
    throw CryptoError("AES initialisation failed");
  // Padding adds 1 to 16 bytes, so one extra block is enough: 20 bytes become 32, and 16 also
  // become 32.
  std::vector<std::uint8_t> out(input.size() + kBlock);
  int written = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
    throw CryptoError("AES failed");
  int tail = 0;
  // When decrypting, the last block is held back until this call, which checks and removes its
  // padding.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1)
    throw CryptoError(encrypt ? "AES failed" : "AES padding is invalid");
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

}  // namespace

std::vector<std::uint8_t> Aes::EncryptEcb(std::span<const std::uint8_t> key, std::span<const std::uint8_t> plain) {
  return Run(key, plain, true);
}

std::vector<std::uint8_t> Aes::DecryptEcb(std::span<const std::uint8_t> key, std::span<const std::uint8_t> cipher) {
  return Run(key, cipher, false);
}

}  // namespace engine
