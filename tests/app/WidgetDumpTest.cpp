#include "app/WidgetDump.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using app::WidgetDump;

// Rectangles are written to the nearest tenth of a pixel (either way of zero), and read as tenths in
// the JSON text (no float noise after them).
TEST(WidgetDumpJson, RectanglesAreRoundedToTenthsOfAPixel) {
  WidgetDump::Widget w;
  w.path = "Canvas/Pages/Page_Home/btn_HomePlay";
  w.page = "Home";
  w.kind = "button";
  w.rect = {12.36f, 7.04f, 99.96f, 0.149f};
  w.drawn = {-3.26f, 41.7f, 416.66f, 0.04f};
  const nlohmann::ordered_json json = WidgetDump::ToJson(std::vector<WidgetDump::Widget>{w});
  ASSERT_EQ(json.size(), 1u);
  EXPECT_EQ(json[0]["rect"].dump(), R"({"x":12.4,"y":7.0,"w":100.0,"h":0.1})");
  EXPECT_EQ(json[0]["drawn"].dump(), R"({"x":-3.3,"y":41.7,"w":416.7,"h":0.0})");
  EXPECT_EQ(WidgetDump::ToJson(std::optional<WidgetDump::Rect>{{0.0f, 0.04f, 540.06f, 36.56f}}).dump(),
            R"({"x":0.0,"y":0.0,"w":540.1,"h":36.6})");
  EXPECT_TRUE(WidgetDump::ToJson(std::optional<WidgetDump::Rect>{}).is_null());
}

}  // namespace
