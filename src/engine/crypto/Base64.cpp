/*
 * Converts between bytes and Base64 text with OpenSSL's block functions. Decode first checks the
 * form and counts the padding, then uses that count to trim the result.
 */
#include "engine/crypto/Base64.h"

#include <openssl/evp.h>

#include "engine/crypto/CryptoError.h"

namespace engine {

namespace {

bool InAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// OpenSSL's block decoder is lenient (it skips white space), so the form is checked here first.
std::size_t CheckedPadding(std::string_view text) {
  if (text.size() % 4 != 0) throw CryptoError("Base64 text length is not a multiple of four");
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  // Only the counted padding is left out, so a "=" anywhere earlier is rejected.
  for (std::size_t i = 0; i + padding < text.size(); ++i)
    if (!InAlphabet(text[i])) throw CryptoError("Base64 text holds an invalid character");
  return padding;
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
  // The extra byte holds the terminating zero that OpenSSL writes: 5 bytes need 4 * (7 / 3) + 1 =
  // 9, and the resize leaves 8.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::vector<std::uint8_t> Base64::Decode(std::string_view text) {
  std::size_t padding = CheckedPadding(text);
  if (text.empty()) return {};
  std::vector<std::uint8_t> out(3 * (text.size() / 4));
  int n =
      EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) throw CryptoError("Base64 text is invalid");
  // OpenSSL counts padding as decoded zero bytes: "TQ==" gives 3, less 2 of padding, so 1 byte
  // remains.
  out.resize(static_cast<std::size_t>(n) - padding);
  return out;
}

}  // namespace engine
