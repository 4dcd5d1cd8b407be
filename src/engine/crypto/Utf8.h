#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 <-> UTF-16 without failures: the decoder replaces each maximal subpart of an ill-formed sequence
// with U+FFFD (the Unicode standard's recommended practice), and the encoder writes U+FFFD for a lone
// surrogate.
class Utf8 {
 public:
  static std::u16string ToUtf16(std::span<const std::uint8_t> bytes);
  static std::u16string ToUtf16(std::string_view bytes);
  static std::string FromUtf16(std::u16string_view text);
};

}  // namespace engine
