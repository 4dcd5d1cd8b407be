// The records page as a table: each value on its caption's row, whatever wraps.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/WidgetDump.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/menus/ConsolePages.h"

namespace {

using app::WidgetDump;

struct TableCase {
  int width, height;
  int fontSize;  // the page's own 46, or one so large that long captions wrap onto two or three lines
};

class RecordsTable : public testing_support::GameFixture, public ::testing::WithParamInterface<TableCase> {
 protected:
  // The cells on screen by row: "RowN" -> {caption, value}.
  struct Cells {
    const WidgetDump::Widget* caption = nullptr;
    const WidgetDump::Widget* value = nullptr;
  };
  std::map<int, Cells> Rows(const std::vector<WidgetDump::Widget>& widgets) {
    std::map<int, Cells> rows;
    const std::string prefix = "Canvas/Pages/Page_Statistics/Card/Records/Row";
    for (const auto& w : widgets) {
      if (w.kind != "text" || w.path.rfind(prefix, 0) != 0) continue;
      const std::size_t slash = w.path.find('/', prefix.size());
      const int row = std::stoi(w.path.substr(prefix.size(), slash - prefix.size()));
      (w.path.ends_with("/Left") ? rows[row].caption : rows[row].value) = &w;
    }
    return rows;
  }
};

TEST_P(RecordsTable, EachValueSitsOnItsCaptionsRowWhateverWraps) {
  const auto [width, height, fontSize] = GetParam();
  BootWindow(width, height);
  const std::pair<const char*, int> records[] = {{"HighScore", 1234}, {"BestCombo", 56},   {"BestPerfect", 78},
                                                 {"MostCombo", 901},  {"MostPerfect", 23}, {"MostSkipped", 4}};
  for (const auto& [field, value] : records) Game().data->SetInt(field, value);
  Game().lbl_StatsLeftMessage->SetFontSize(fontSize);
  Game().lbl_StatsRighMessage->SetFontSize(fontSize);
  Game().page->ShowPage("Statistics");
  Step();

  const std::vector<WidgetDump::Widget> widgets = WidgetDump::Collect(Engine());
  // The two texts themselves are not drawn: only their table is.
  for (const auto& w : widgets)
    EXPECT_FALSE(w.path.ends_with("/txt_StatisticsLeftMessage") || w.path.ends_with("/txt_StatisticsRightMessage"))
        << w.path;
  const std::map<int, Cells> rows = Rows(widgets);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Best score", "1234"},           {"Best combo chain", "56"},        {"Best perfect chain", "78"},
      {"Most combos in a game", "901"}, {"Most perfects in a game", "23"}, {"Most skips in a game", "4"}};
  // Row 2 is the empty line between the best score and the chains.
  const int rowOf[] = {1, 3, 4, 5, 6, 7};
  float above = static_cast<float>(height);
  bool wrapped = false;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    ASSERT_TRUE(rows.count(rowOf[i]));
    const Cells& cells = rows.at(rowOf[i]);
    ASSERT_NE(cells.caption, nullptr);
    ASSERT_NE(cells.value, nullptr);
    EXPECT_EQ(cells.caption->text, expected[i].first);
    EXPECT_EQ(cells.value->text, expected[i].second);
    // The value's line is the caption's first line, and rows never run into each other.
    const float captionTop = cells.caption->drawn.y + cells.caption->drawn.h;
    const float valueTop = cells.value->drawn.y + cells.value->drawn.h;
    EXPECT_NEAR(valueTop, captionTop, 1.5f);
    EXPECT_LE(captionTop, above + 0.5f);
    above = std::min(cells.caption->drawn.y, cells.value->drawn.y);
    if (cells.caption->drawn.h > cells.value->drawn.h * 1.5f) wrapped = true;
  }
  if (fontSize > 46) {
    EXPECT_TRUE(wrapped) << "the large font should wrap a caption";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RecordsTable,
                         ::testing::Values(TableCase{540, 960, 46}, TableCase{1920, 1080, 46}, TableCase{360, 640, 46},
                                           TableCase{540, 960, 84}, TableCase{1920, 1080, 84}),
                         [](const ::testing::TestParamInfo<TableCase>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_font" +
                                  std::to_string(info.param.fontSize);
                         });

}  // namespace
