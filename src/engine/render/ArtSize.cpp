#include "engine/render/ArtSize.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "engine/store/FileReader.h"

namespace engine {

namespace {

bool Space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The value of `name="..."` (or single quotes) in a tag's attribute text, where the name stands at the
// start or after white space: a plain scan, as art sizes are read for every piece of art at start-up.
std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    if (at > 0 && !Space(tag[at - 1])) continue;
    std::size_t i = at + name.size();
    while (i < tag.size() && Space(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && Space(tag[i])) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const std::size_t start = ++i;
    const std::size_t end = tag.find_first_of("\"'", start);
    if (end == std::string_view::npos) continue;
    return std::string(tag.substr(start, end - start));
  }
  return std::nullopt;
}

std::optional<Vector2> FromPng(std::string_view file) {
  static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), file.begin(),
                                      [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }))
    return std::nullopt;
  const auto* head = reinterpret_cast<const unsigned char*>(file.data());
  auto be32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(head[at]) << 24 | static_cast<std::uint32_t>(head[at + 1]) << 16 |
           static_cast<std::uint32_t>(head[at + 2]) << 8 | head[at + 3];
  };
  const std::uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0) return std::nullopt;
  return Vector2{static_cast<float>(w), static_cast<float>(h)};
}

// Reads a number at the start of [first, last) into `value`: where it ends, or nullptr when there is none.
// The browser build's C++ library has no std::from_chars for floats; strtof reads the same in the C locale.
const char* ReadFloat(const char* first, const char* last, float& value) {
#if defined(__cpp_lib_to_chars)
  const auto r = std::from_chars(first, last, value);
  return r.ec == std::errc() ? r.ptr : nullptr;
#else
  const std::string copy(first, last);
  char* end = nullptr;
  value = std::strtof(copy.c_str(), &end);
  return end == copy.c_str() ? nullptr : first + (end - copy.c_str());
#endif
}

}  // namespace

std::optional<float> ArtSize::CssPixels(std::string_view length) {
  while (!length.empty() && std::isspace(static_cast<unsigned char>(length.front()))) length.remove_prefix(1);
  while (!length.empty() && std::isspace(static_cast<unsigned char>(length.back()))) length.remove_suffix(1);
  float value = 0.0f;
  const char* end = ReadFloat(length.data(), length.data() + length.size(), value);
  if (!end || value <= 0.0f) return std::nullopt;
  const std::string_view unit(end, static_cast<std::size_t>(length.data() + length.size() - end));
  if (unit.empty() || unit == "px") return value;
  if (unit == "pt") return value * 96.0f / 72.0f;
  if (unit == "pc") return value * 16.0f;
  if (unit == "in") return value * 96.0f;
  if (unit == "cm") return value * 96.0f / 2.54f;
  if (unit == "mm") return value * 96.0f / 25.4f;
  return std::nullopt;  // %, em and the like depend on the page the art is put in
}

std::optional<Vector2> ArtSize::FromSvgText(std::string_view text) {
  // Comments may mention elements; drop them before looking for the root.
  std::string svg(text);
  for (std::size_t at = svg.find("<!--"); at != std::string::npos; at = svg.find("<!--", at)) {
    const std::size_t end = svg.find("-->", at + 4);
    svg.erase(at, end == std::string::npos ? std::string::npos : end + 3 - at);
  }
  const std::size_t open = svg.find("<svg");
  if (open == std::string::npos) return std::nullopt;
  const std::size_t close = svg.find('>', open);
  const std::string tag(svg.substr(open + 4, close == std::string::npos ? std::string::npos : close - open - 4));
  std::optional<float> w, h;
  if (auto a = Attribute(tag, "width")) w = CssPixels(*a);
  if (auto a = Attribute(tag, "height")) h = CssPixels(*a);
  if (w && h) return Vector2{*w, *h};
  float box[4] = {0, 0, 0, 0};
  if (auto a = Attribute(tag, "viewBox")) {
    std::string text = *a;
    for (char& c : text)
      if (c == ',') c = ' ';
    const char* p = text.data();
    const char* end = p + text.size();
    for (float& v : box) {
      while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
      p = ReadFloat(p, end, v);
      if (!p) return std::nullopt;
    }
  }
  if (box[2] <= 0.0f || box[3] <= 0.0f) return std::nullopt;
  // One given side keeps the viewBox's aspect.
  if (w) return Vector2{*w, *w * box[3] / box[2]};
  if (h) return Vector2{*h * box[2] / box[3], *h};
  return Vector2{box[2], box[3]};
}

std::optional<Vector2> ArtSize::Read(const std::string& file) {
  const FileReader::Result read = FileReader::Read(file, FileReader::kAssetCap);
  if (read.outcome != FileReader::Outcome::Read) return std::nullopt;
  if (file.ends_with(".png")) return FromPng(read.text);
  // The root element's attributes sit at the top; a few kilobytes cover any comment or prolog before it.
  return FromSvgText(std::string_view(read.text).substr(0, 8192));
}

}  // namespace engine
