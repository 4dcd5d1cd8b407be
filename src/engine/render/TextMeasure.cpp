/*
 * Works out where a label's text falls on screen without drawing it. A label is first turned into
 * a layout in pixels; its text is then split into paragraphs, wrapped with a font of that size,
 * and the resulting block is aligned inside the label's rectangle. The fonts used for this are
 * shared by all labels and opened on demand, while the measuring step itself takes whatever font
 * its caller passes.
 */
#include "engine/render/TextMeasure.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

int Width(TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  TTF_SizeUTF8(font, s.c_str(), &w, &h);
  return w;
}

// Breaks one paragraph into lines no wider than `width` at spaces; a word wider than the line stays whole.
void Wrap(TTF_Font* font, const std::string& paragraph, int width, std::vector<std::string>& out) {
  // A width of 0 or less means no wrapping. An empty paragraph leaves here too, as one empty line,
  // so a blank line keeps its height in the block.
  if (width <= 0 || Width(font, paragraph) <= width) {
    out.push_back(paragraph);
    return;
  }
  // Words join the line while it still fits with the next one. At 10 pixels a character and a
  // width of 60, "aa bbb cc" gives "aa bbb" (exactly 60) and then "cc", since all three would take
  // 90.
  std::string line;
  std::size_t pos = 0;
  while (pos <= paragraph.size()) {
    std::size_t space = paragraph.find(' ', pos);
    if (space == std::string::npos) space = paragraph.size();
    const std::string word = paragraph.substr(pos, space - pos);
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (!line.empty() && Width(font, candidate) > width) {
      out.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
    pos = space + 1;
  }
  out.push_back(line);
}

// Fonts for measuring only, one per pixel size, open until the program ends. They hold their own
// reference to the font library, so renderers that come and go never close it under them.
class MeasuringFonts {
 public:
  ~MeasuringFonts() {
    // Fonts have to be closed while the library is still up, so its reference is given back last.
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (started_) TTF_Quit();
  }
  TTF_Font* Get(int pixelSize) {
    const std::lock_guard lock(mutex_);
    // Open sizes are looked up before the failure flag, so they are still served after another
    // size failed. New sizes are not tried again after a failure.
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    if (failed_) return nullptr;
    if (!started_ && TTF_Init() != 0) {
      failed_ = true;
      return nullptr;
    }
    started_ = true;
    TTF_Font* font = TTF_OpenFont(TextCache::FontFile().c_str(), pixelSize);
    if (!font) {
      failed_ = true;
      return nullptr;
    }
    fonts_[pixelSize] = font;
    return font;
  }

 private:
  std::mutex mutex_;
  std::map<int, TTF_Font*> fonts_;
  bool started_ = false;
  bool failed_ = false;
};

TTF_Font* MeasuringFont(int pixelSize) {
  static MeasuringFonts fonts;
  return fonts.Get(pixelSize);
}

const RectTransform* RectOf(const GameObject& go) { return go.GetComponentInParent<RectTransform>(); }

float ScaleOf(const GameObject& go) {
  // A label outside any canvas takes the main canvas's scale; with no canvas at all one unit is
  // one pixel.
  if (const Canvas* c = go.GetComponentInParent<Canvas>()) return c->ScaleFactor();
  if (const Canvas* c = Canvas::Main()) return c->ScaleFactor();
  return 1.0f;
}

}  // namespace

TextMeasure::Block TextMeasure::Measure(TTF_Font* font, const TextCache::Layout& layout, int outline) {
  Block block;
  std::size_t start = 0;
  // The piece after the last line break is wrapped as well, even when empty, so there is at least
  // one line and the height below never counts down from zero.
  while (true) {
    const std::size_t end = layout.text.find('\n', start);
    std::string paragraph = layout.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Text with CR LF line ends would otherwise measure the carriage return as a character.
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    Wrap(font, paragraph, layout.wrapWidth, block.lines);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  block.advance = std::max(1, static_cast<int>(std::lround(layout.pixelSize * layout.lineSpacing)));
  int width = 1;
  for (const auto& line : block.lines) {
    block.widths.push_back(Width(font, line));
    width = std::max(width, block.widths.back());
  }
  block.width = width + 2 * outline;
  // Spacing counts between lines, not after the last: three lines at size 20 and spacing 1.5
  // advance by 30, so with a font height of 24 and an outline of 2 the block is 2 * 30 + 24 + 4 =
  // 88 high.
  block.height = static_cast<int>(block.lines.size() - 1) * block.advance + TTF_FontHeight(font) + 2 * outline;
  return block;
}

TextCache::Layout TextMeasure::LayoutOf(const Text& text) {
  const RectTransform* rt = RectOf(text.gameObject());
  // Without a rectangle the width is 0, which turns wrapping off.
  const float boxWidth = rt ? rt->ScreenRect().w : 0.0f;
  const int px = static_cast<int>(std::lround(static_cast<float>(text.FontSize()) * ScaleOf(text.gameObject())));
  const int outline = text.outline && px > 0 ? TextCache::OutlineFor(px) : 0;
  return {text.GetText(),   px,     std::max(0, static_cast<int>(std::lround(boxWidth))), text.align,
          text.lineSpacing, outline};
}

bool TextMeasure::DrawnRect(const Text& text, RectTransform::Rect& out) {
  const RectTransform* rt = RectOf(text.gameObject());
  // `out` keeps its old value whenever the answer is false.
  if (!rt || text.GetText().empty()) return false;
  TextCache::Layout layout = LayoutOf(text);
  layout.pixelSize = std::min(layout.pixelSize, TextCache::kMaxPixelSize);
  if (layout.pixelSize <= 0) return false;
  TTF_Font* font = MeasuringFont(layout.pixelSize);
  if (!font) return false;
  const Block block = Measure(font, layout, layout.outline);
  const RectTransform::Rect box = rt->ScreenRect();
  // In a box at y 100 and 50 high, a block 20 high lands at 100 + 50 - 0 - 20 = 130 when aligned
  // to the top, and at 150 - 30 - 20 = 100 when aligned to the bottom.
  const float w = static_cast<float>(block.width), h = static_cast<float>(block.height);
  // The vertical alignment counts from the top (Left is the top), screen y from the bottom.
  out = {std::round(box.x + AlignedOffset(text.align, box.w - w)),
         std::round(box.y + box.h - AlignedOffset(text.verticalAlign, box.h - h) - h), w, h};
  return true;
}

// `room` is negative when the text is larger than its box: centred text then sticks out equally on
// both sides, Right sticks out at the left or top.
float TextMeasure::AlignedOffset(TextAlign align, float room) {
  if (align == TextAlign::Center) return room * 0.5f;
  if (align == TextAlign::Right) return room;
  return 0.0f;
}

}  // namespace engine
