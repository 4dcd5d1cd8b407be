/*
 * Encrypts and decrypts whole byte spans with OpenSSL's EVP interface. Both public methods go
 * through Run, which differs between directions only in a flag and the ciphertext length check.
 * The key's size selects the cipher, and any failure leaves as a CryptoError with no partial
 * output.
 */
#include "engine/crypto/Aes.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/crypto/CryptoError.h"
#include "engine/crypto/CryptoLibrary.h"

namespace engine {

namespace {

constexpr std::size_t kBlock = 16;

// Fetched from the default provider once and kept for the program's life: an implicit fetch at every
// initialisation (EVP_aes_256_ecb and the like) looks the algorithm up anew, most of a save's cipher cost.
const EVP_CIPHER* Fetched(const char* name) {
  // Must precede the fetch, which would otherwise start OpenSSL with its default settings.
  CryptoLibrary::Start();
  const EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, name, nullptr);
  if (!cipher) throw CryptoError(std::string(name) + " is not available");
  return cipher;
}

const EVP_CIPHER* CipherFor(std::size_t keyLength) {
  switch (keyLength) {
    case 16: {
      // Set on first use, once even with several threads; if Fetched throws, the next call tries
      // again.
      static const EVP_CIPHER* const aes128 = Fetched("AES-128-ECB");
      return aes128;
    }
    case 24: {
      static const EVP_CIPHER* const aes192 = Fetched("AES-192-ECB");
      return aes192;
    }
    case 32: {
      static const EVP_CIPHER* const aes256 = Fetched("AES-256-ECB");
      return aes256;
    }
    default:
      throw CryptoError("AES key must be 16, 24 or 32 bytes, not " + std::to_string(keyLength));
  }
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::vector<std::uint8_t> Run(std::span<const std::uint8_t> key, std::span<const std::uint8_t> input, bool encrypt) {
  const EVP_CIPHER* cipher = CipherFor(key.size());
  // Padding always adds at least one byte, so even an empty plaintext encrypts to one block and an
  // empty ciphertext cannot be valid.
  if (!encrypt && (input.empty() || input.size() % kBlock != 0))
    throw CryptoError("AES ciphertext is not a whole number of blocks");
  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
    throw CryptoError("AES initialisation failed");
  // Room for the padding: 16 bytes of plaintext become 32, while 5 become 16.
  std::vector<std::uint8_t> out(input.size() + kBlock);
  int written = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
    throw CryptoError("AES failed");
  int tail = 0;
  // When decrypting, the padding is checked here, so a wrong key usually shows up at this step.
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
