/*
 * Converts between UTF-8 and UTF-16 without ever failing on malformed text: what cannot be decoded
 * becomes U+FFFD and conversion goes on. ToUtf16 checks sequences by hand with LeadOf and IsTrail,
 * while FromUtf16 pairs surrogates itself and leaves the encoding to utf8::append.
 */
#include "engine/crypto/Utf8.h"

#include <utf8.h>

#include <iterator>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsTrail(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// The allowed range of the second byte for a lead byte (Unicode table 3-7); the rest are 80..BF.
struct Lead {
  int length = 0;  // 0: never a valid lead
  std::uint8_t low = 0x80, high = 0xBF;
};

Lead LeadOf(std::uint8_t b) {
  // C0 and C1 could only start overlong forms, so they fall through to length 0, as do stray trail
  // bytes and F5 upwards.
  if (b >= 0xC2 && b <= 0xDF) return {2};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  // Has to be tested before the E1..EF range, which includes it.
  if (b == 0xED) return {3, 0x80, 0x9F};  // no surrogates
  if (b >= 0xE1 && b <= 0xEF) return {3};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4};
  if (b == 0xF4) return {4, 0x80, 0x8F};  // up to U+10FFFF
  return {};
}

void Append(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    // U+1F600 leaves F600, which splits into D83D and DE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

}  // namespace

std::u16string Utf8::ToUtf16(std::span<const std::uint8_t> bytes) {
  std::u16string out;
  // Enough for any input, as no sequence yields more UTF-16 units than it has bytes.
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::uint8_t b = bytes[i];
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    Lead lead = LeadOf(b);
    // Keeps the lead's payload bits: five for length 2, four for 3, three for 4.
    char32_t cp = b & (0xFF >> (lead.length + 1));
    std::size_t taken = 1;  // bytes of the longest well-formed prefix
    while (lead.length > 0 && taken < static_cast<std::size_t>(lead.length) && i + taken < bytes.size()) {
      std::uint8_t next = bytes[i + taken];
      bool ok = taken == 1 ? (next >= lead.low && next <= lead.high) : IsTrail(next);
      if (!ok) break;
      cp = (cp << 6) | (next & 0x3F);
      ++taken;
    }
    // A broken sequence gives one U+FFFD for its valid prefix, and the offending byte is read
    // afresh: E2 82 41 becomes U+FFFD and "A". An invalid lead has length 0, never equals taken,
    // and is skipped alone.
    Append(out, taken == static_cast<std::size_t>(lead.length) ? cp : kReplacement);
    i += taken;
  }
  return out;
}

std::u16string Utf8::ToUtf16(std::string_view bytes) {
  return ToUtf16(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string Utf8::FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  auto sink = std::back_inserter(out);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t u = text[i];
    if (u < 0x80) {  // most text is ASCII: one byte, as utf8::append would write it
      out.push_back(static_cast<char>(u));
      continue;
    }
    char32_t cp = u;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((u - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      // A lone surrogate is replaced here because utf8::append throws on one.
      cp = kReplacement;
    }
    sink = utf8::append(static_cast<std::uint32_t>(cp), sink);
  }
  return out;
}

}  // namespace engine
