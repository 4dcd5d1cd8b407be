/*
 * Lays two multi-line labels out as table rows, using a pool of cell labels made once by Build.
 * Refresh runs at each LateUpdate: it splits the source texts, copies line i into row i, measures
 * the wrapped cells and then positions the rows. Rows without a line are deactivated and come back
 * when the text grows. The source labels are disabled as components but still hold the text and
 * the look that the cells copy.
 */
#include "engine/ui/TextTable.h"

#include <algorithm>
#include <string>

#include "engine/render/TextMeasure.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Splits at each line break and keeps empty lines, so an empty text gives one empty line and "a\n"
// gives "a" and "".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

void CopyLook(const Text& from, Text& to) {
  to.SetFontSize(from.FontSize());
  to.color = from.color;
  to.align = from.align;
  to.verticalAlign = TextAlign::Left;  // the top: a row's cells start on one line
  to.lineSpacing = from.lineSpacing;
  to.outline = from.outline;
  to.outlineColor = from.outlineColor;
}

// The height the cell's text takes, in reference pixels; an empty cell takes one line.
float CellHeight(const Text& cell, float scale) {
  RectTransform::Rect drawn{};
  // The drawn rectangle is in screen pixels, so it is divided by the canvas scale; at scale 2 a
  // height of 120 becomes 60.
  if (!cell.GetText().empty() && TextMeasure::DrawnRect(cell, drawn) && scale > 0.0f) return drawn.h / scale;
  return static_cast<float>(cell.FontSize()) * cell.lineSpacing;
}

}  // namespace

void TextTable::Build(Text& leftColumn, Text& rightColumn, int rows) {
  left = &leftColumn;
  right = &rightColumn;
  left->SetEnabled(false);
  right->SetEnabled(false);
  Scene& scene = gameObject().scene();
  for (int i = 0; i < rows; ++i) {
    GameObject& row = scene.CreateObject("Row" + std::to_string(i + 1), &transform());
    row.AddComponent<RectTransform>();
    GameObject& l = scene.CreateObject("Left", &row.transform());
    GameObject& r = scene.CreateObject("Right", &row.transform());
    auto& lr = l.AddComponent<RectTransform>();
    auto& rr = r.AddComponent<RectTransform>();
    lr.anchorMin = {0.0f, 0.0f};
    lr.anchorMax = {leftShare, 1.0f};
    lr.SetOffsets({0.0f, 0.0f}, {0.0f, 0.0f});
    rr.anchorMin = {leftShare, 0.0f};
    rr.anchorMax = {1.0f, 1.0f};
    rr.SetOffsets({0.0f, 0.0f}, {0.0f, 0.0f});
    // The cells' labels are added last, once their rectangles are set; Refresh relies on each row
    // and cell here having a RectTransform.
    rows_.push_back({&row, &l.AddComponent<Text>(), &r.AddComponent<Text>()});
  }
  Refresh();
}

void TextTable::Refresh() {
  // LateUpdate may come before Build, when there are no columns to read yet.
  if (!left || !right) return;
  const std::vector<std::string> lefts = Lines(left->GetText());
  const std::vector<std::string> rights = Lines(right->GetText());
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  std::vector<float> heights;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const Row& row = rows_[i];
    // The longer column decides how many rows are in use, and the shorter one gets empty cells.
    // Lines beyond the rows that were built are not shown.
    const bool used = i < lefts.size() || i < rights.size();
    if (row.row->ActiveSelf() != used) row.row->SetActive(used);
    if (!used) continue;
    CopyLook(*left, *row.left);
    CopyLook(*right, *row.right);
    const std::string& l = i < lefts.size() ? lefts[i] : std::string();
    const std::string& r = i < rights.size() ? rights[i] : std::string();
    if (row.left->GetText() != l) row.left->SetText(l);
    if (row.right->GetText() != r) row.right->SetText(r);
    // Across the table first: the wrapped heights depend only on the cells' widths.
    auto* rect = row.row->GetComponent<RectTransform>();
    // Both anchors sit on the table's top edge, so the row spans the full width and its vertical
    // offsets count down from the top. The height of 1 is a placeholder until the second pass.
    rect->anchorMin = {0.0f, 1.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->SetOffsets({0.0f, -1.0f}, {0.0f, 0.0f});
    heights.push_back(std::max(CellHeight(*row.left, scale), CellHeight(*row.right, scale)));
  }
  // The rows as one block in the middle of the table, or from its top when they overflow it.
  float total = 0.0f;
  for (float h : heights) total += h;
  if (!heights.empty()) total += rowGap * static_cast<float>(heights.size() - 1);
  const auto* own = gameObject().GetComponent<RectTransform>();
  // In a table 400 high, rows of 100 and 60 with a gap of 8 total 168, so top starts at 116: the
  // first row spans -216 to -116 and the second -284 to -224.
  float top = own ? std::max(0.0f, (own->CanvasRect().h - total) * 0.5f) : 0.0f;
  std::size_t used = 0;
  for (const Row& row : rows_) {
    if (!row.row->ActiveSelf()) continue;
    // Heights holds entries for active rows alone, so it needs its own index; the first pass set
    // each row's active state to match.
    const float height = heights[used++];
    row.row->GetComponent<RectTransform>()->SetOffsets({0.0f, -top - height}, {0.0f, -top});
    top += height + rowGap;
  }
}

}  // namespace engine
