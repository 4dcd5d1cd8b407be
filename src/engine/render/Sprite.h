#pragma once

#include <memory>
#include <string>

#include "engine/scene/Math.h"

namespace engine {

// Art loaded by path: an SVG (rasterised at the size it is drawn) or a PNG.
class Sprite {
 public:
  Sprite(std::string path, std::string file, float pixelWidth, float pixelHeight)
      : path_(std::move(path)), file_(std::move(file)), pixelWidth_(pixelWidth), pixelHeight_(pixelHeight) {}
  const std::string& Path() const { return path_; }  // the resource path it was loaded by
  const std::string& File() const { return file_; }  // the file on disk
  float PixelWidth() const { return pixelWidth_; }
  float PixelHeight() const { return pixelHeight_; }
  // World sprites: 100 art pixels per world unit.
  static constexpr float kPixelsPerUnit = 100.0f;
  Vector2 WorldSize() const { return {pixelWidth_ / kPixelsPerUnit, pixelHeight_ / kPixelsPerUnit}; }
  // Pivot as a fraction of the size from the bottom left; the centre by default.
  Vector2 pivot{0.5f, 0.5f};

 private:
  std::string path_;
  std::string file_;
  float pixelWidth_;
  float pixelHeight_;
};

// A line's look: a tint and an optional texture, from a small JSON file beside the art.
struct Material {
  std::string path;
  Color color;
  std::shared_ptr<Sprite> texture;
};

}  // namespace engine
