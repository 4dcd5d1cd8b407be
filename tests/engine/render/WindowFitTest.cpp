#include "engine/render/WindowFit.h"

#include <gtest/gtest.h>

namespace {

using engine::WindowFit;
using Area = WindowFit::Area;

std::string Describe(const Area& a) {
  return std::to_string(a.width) + "x" + std::to_string(a.height) + "+" + std::to_string(a.x) + "+" +
         std::to_string(a.y);
}

TEST(WindowFit, ANewWindowFitsTheUsableAreaAtItsShapeWithRoomForItsFrame) {
  struct Case {
    Area usable;
    Area expected;
  };
  const Case cases[] = {
      // Room enough: as asked, centred.
      {{0, 0, 1920, 1080}, {690, 56, 540, 960}},
      // A 1366 x 768 laptop: smaller at 9:16, a title bar of room above and below.
      {{0, 0, 1366, 768}, {492, 40, 382, 680}},
      // A second display to the right, a task bar over its top 30 pixels: a little smaller.
      {{1920, 30, 1280, 994}, {2305, 70, 509, 906}},
  };
  for (const Case& c : cases) {
    const Area got = WindowFit::Centred(540, 960, c.usable);
    EXPECT_EQ(Describe(got), Describe(c.expected)) << Describe(c.usable);
    EXPECT_GE(got.y - WindowFit::kTitleBar, c.usable.y);
    EXPECT_LE(got.y + got.height + WindowFit::kTitleBar, c.usable.y + c.usable.height);
  }
}

TEST(WindowFit, ARememberedWindowStaysWhereItWasWhileItFitsAndComesBackOnScreenOtherwise) {
  const Area laptop{0, 0, 1366, 768};
  // Wholly on the display: kept to the pixel, even close to its edges.
  EXPECT_EQ(Describe(WindowFit::Kept({101, 63, 450, 700}, laptop)), Describe({101, 63, 450, 700}));
  // Left on a display that is gone (far right): moved back inside, same size.
  EXPECT_EQ(Describe(WindowFit::Kept({2500, 100, 540, 600}, laptop)), Describe({818, 100, 540, 600}));
  // Taller than this display: smaller at its shape, below the top's title bar.
  const Area tall = WindowFit::Kept({10, 0, 540, 960}, laptop);
  EXPECT_EQ(Describe(tall), Describe({10, 40, 382, 680}));
}

// A remembered place anywhere an int reaches comes back onto the display: no sum of place and size wraps.
TEST(WindowFit, ARememberedWindowAtTheEdgesOfTheIntRangeComesBackOnTheDisplay) {
  const Area laptop{0, 0, 1366, 768};
  for (const Area& place : {Area{2147483647, 2147483647, 8192, 4096}, Area{-2147483647 - 1, -2147483647 - 1, 540, 960},
                            Area{2147483000, 10, 540, 600}}) {
    SCOPED_TRACE(Describe(place));
    const Area got = WindowFit::Kept(place, laptop);
    EXPECT_GE(got.x, laptop.x);
    EXPECT_GE(got.y, laptop.y);
    EXPECT_LE(got.x + got.width, laptop.x + laptop.width);
    EXPECT_LE(got.y + got.height, laptop.y + laptop.height);
  }
}

}  // namespace
