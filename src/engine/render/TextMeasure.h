#pragma once

#include <string>
#include <vector>

#include "engine/render/TextCache.h"
#include "engine/ui/RectTransform.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Text;

// How a label's text is laid out: its lines after wrapping, their widths and the size of the whole block,
// exactly as the text cache renders it. Works without a renderer, so headless runs can tell where a
// label's text lands.
class TextMeasure {
 public:
  struct Block {
    std::vector<std::string> lines;
    std::vector<int> widths;
    int width = 0;  // pixels, outline included
    int height = 0;
    int advance = 0;  // pixels from one line's top to the next
  };
  // The block of `layout` set in `font`; `outline` is the outline's width in pixels (0: none).
  static Block Measure(TTF_Font* font, const TextCache::Layout& layout, int outline);

  // The layout a label is drawn with: its pixel size and outline at the canvas scale, wrapped to its
  // rectangle's width.
  static TextCache::Layout LayoutOf(const Text& text);
  // Where the label's text lands on screen (pixels, origin bottom left), aligned in its rectangle; none
  // for an empty label, one without a rectangle, or when no font could be opened.
  static bool DrawnRect(const Text& text, RectTransform::Rect& out);
  // Offset of a block inside `room` spare pixels for an alignment (Left is also top, Right bottom).
  static float AlignedOffset(TextAlign align, float room);
};

}  // namespace engine
