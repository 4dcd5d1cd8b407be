#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Math.h"

namespace engine {

// The pixel size of a piece of art without rasterising it: an SVG's width and height (CSS pixels; the
// viewBox when they are missing or relative) or a PNG's header.
class ArtSize {
 public:
  static std::optional<Vector2> Read(const std::string& file);
  static std::optional<Vector2> FromSvgText(std::string_view svg);
  // A CSS length in pixels ("80", "80px", "2in", "10mm"); none for relative or unreadable lengths.
  static std::optional<float> CssPixels(std::string_view length);
};

}  // namespace engine
