#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

// A text label in its RectTransform: content with line breaks, colour with alpha, font size in reference
// pixels (DejaVu Sans Bold), alignment. Rendered texts are cached.
class Text final : public Component {
 public:
  Text() = default;
  explicit Text(std::string content, int size = 48) : text_(std::move(content)), fontSize_(size) {}

  const std::string& GetText() const { return text_; }
  void SetText(std::string content) { text_ = std::move(content); }
  Color color = Color::Hex(0xFFFFFF);
  int FontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size; }
  TextAlign align = TextAlign::Center;
  TextAlign verticalAlign = TextAlign::Center;  // Left = top, Center, Right = bottom
  float lineSpacing = 1.15f;
  bool outline = false;  // a thin dark outline for text over the world
  Color outlineColor = Color::Hex(0x000000, 0.45f);
  bool shadow = false;  // the outline once more, dropped below and to the right (needs outline)
  // Labels let the pointer through unless they ask to block it.
  bool raycastTarget = false;

 private:
  std::string text_;
  int fontSize_ = 48;
};

}  // namespace engine
