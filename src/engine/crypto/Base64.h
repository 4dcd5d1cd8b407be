#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Standard Base64 (RFC 4648 section 4) with "=" padding and no line breaks.
class Base64 {
 public:
  static std::string Encode(std::span<const std::uint8_t> bytes);
  // Throws CryptoError unless `text` is whole groups of four alphabet characters, padded only at the end.
  static std::vector<std::uint8_t> Decode(std::string_view text);
};

}  // namespace engine
