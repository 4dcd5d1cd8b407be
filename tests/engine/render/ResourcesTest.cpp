/*
 * Checks how sprites and materials are found, read and cached, and how an SVG's size is worked
 * out. Most tests create a TestArt, write small files into its folder and load them by path
 * without an extension. That folder takes precedence over the source assets for as long as the
 * TestArt lives. The last part feeds SVG text straight to the size reader, one case at a time.
 */
#include <gtest/gtest.h>

#include "engine/device/Log.h"
#include "engine/render/ArtSize.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/TestArt.h"

using engine::ArtSize;
using engine::Log;
using engine::Resources;

namespace {

TEST(Resources, MissingResourcesGiveNoneAndOneLogLinePerPath) {
  TestArt art;
  Log::Capture(64);
  EXPECT_EQ(Resources::LoadSprite("Images/Nothing/img_none"), nullptr);
  EXPECT_EQ(Resources::LoadMaterial("Images/Nothing/mat_none"), nullptr);
  EXPECT_TRUE(Log::CapturedContaining("Images/Nothing/img_none"));
  EXPECT_TRUE(Log::CapturedContaining("Images/Nothing/mat_none"));
  // Emptying the capture lets the second load show that a path already reported stays quiet.
  Log::ClearCapture();
  EXPECT_EQ(Resources::LoadSprite("Images/Nothing/img_none"), nullptr);
  EXPECT_FALSE(Log::CapturedContaining("Images/Nothing/img_none"));
  EXPECT_FALSE(Resources::Exists("Images/Nothing/img_none"));
  Log::Capture(0);
}

TEST(Resources, SpritesTakeTheirPixelSizeFromTheArtAndAreCached) {
  TestArt art;
  art.Write("Images/a.svg", R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="80px"
      height="40" viewBox="0 0 8 4"/>)");
  // The length is given because the text contains zero bytes, which would otherwise end the string
  // early. The data stops right after the width and height in the header, so no pixels are needed
  // to learn the size.
  art.Write("Images/b.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x30\0\0\0\x12", 24));
  const auto a = Resources::LoadSprite("Images/a");
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->PixelWidth(), 80.0f);
  EXPECT_FLOAT_EQ(a->PixelHeight(), 40.0f);
  // 80 pixels at 100 per world unit.
  EXPECT_FLOAT_EQ(a->WorldSize().x, 0.8f);
  EXPECT_EQ(a->Path(), "Images/a");
  // Compares pointers: the second load must return the same sprite, not an equal one.
  EXPECT_EQ(Resources::LoadSprite("Images/a"), a);
  const auto b = Resources::LoadSprite("Images/b");
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(b->PixelWidth(), 48.0f);
  EXPECT_FLOAT_EQ(b->PixelHeight(), 18.0f);
}

TEST(Resources, MaterialsReadTintAndTexture) {
  TestArt art;
  art.Square("Images/tex", "#ffffff", 64);
  art.Write("Images/mat.json", R"({"color": [0.5, 0.25, 1, 0.75], "texture": "Images/tex"})");
  // With three colour channels, alpha defaults to 1; with no texture entry, the texture is null.
  art.Write("Images/plain.json", R"({"color": [1, 0, 0]})");
  // Cut off in the middle of the array, so the material must come back null.
  art.Write("Images/broken.json", R"({"color": [1, 0)");
  const auto m = Resources::LoadMaterial("Images/mat");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->color, (engine::Color{0.5f, 0.25f, 1.0f, 0.75f}));
  ASSERT_NE(m->texture, nullptr);
  EXPECT_FLOAT_EQ(m->texture->PixelWidth(), 64.0f);
  const auto plain = Resources::LoadMaterial("Images/plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->color, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(plain->texture, nullptr);
  EXPECT_EQ(Resources::LoadMaterial("Images/broken"), nullptr);
}

TEST(Resources, TheOverrideFolderComesBeforeTheSourceAssets) {
  const std::string real = "Images/GameObjects/Character/img_character";
  // The test needs a real asset at this path, or there would be nothing to override.
  ASSERT_TRUE(Resources::Exists(real));
  {
    TestArt art;
    art.Square(real, "#ff0000", 12);
    ASSERT_NE(Resources::LoadSprite(real), nullptr);
    EXPECT_FLOAT_EQ(Resources::LoadSprite(real)->PixelWidth(), 12.0f);
    // rfind from position 0 returns 0 only when the path starts with the override folder.
    EXPECT_EQ(Resources::Locate(real, "svg").rfind(art.Root().string(), 0), 0u);
  }
  // The TestArt is gone, so the path must lead to the source asset again and not to the cached
  // 12-pixel sprite.
  ASSERT_NE(Resources::LoadSprite(real), nullptr);
  EXPECT_NE(Resources::LoadSprite(real)->PixelWidth(), 12.0f);
}

// One SVG text and the size expected from it.
struct SvgCase {
  const char* svg;
  float width, height;  // 0: unreadable
};

class SvgSize : public ::testing::TestWithParam<SvgCase> {};

TEST_P(SvgSize, ReadsTheRootElementsSize) {
  const auto size = ArtSize::FromSvgText(GetParam().svg);
  // A zero width marks text from which no size may be returned.
  if (GetParam().width == 0) {
    EXPECT_FALSE(size.has_value());
    return;
  }
  ASSERT_TRUE(size.has_value());
  EXPECT_NEAR(size->x, GetParam().width, 1e-3f);
  EXPECT_NEAR(size->y, GetParam().height, 1e-3f);
}

// Covers units, with 96 pixels or 72 points to the inch, so 2in is 192 and 72pt is 96. Percentages
// fall back to the viewBox, and a lone width takes its height from the viewBox ratio: 60 * 10 / 30
// = 20. Commented-out tags and lookalikes such as stroke-width and data-width must not count, and
// a root element other than svg gives no size.
INSTANTIATE_TEST_SUITE_P(
    Attributes, SvgSize,
    ::testing::Values(SvgCase{R"(<svg width="80" height="60">)", 80, 60},
                      SvgCase{R"(<svg height='2in' width='72pt'>)", 96, 192},
                      SvgCase{R"(<svg width="100%" height="100%" viewBox="0 0 300 150">)", 300, 150},
                      SvgCase{R"(<svg viewBox="0,0,30,10" width="60">)", 60, 20},
                      SvgCase{"<svg\n  viewBox=\"0 0\t40 20\"\n stroke-width=\"3\">", 40, 20},
                      SvgCase{R"(<!-- <svg width="1" height="1"> --><svg width="5" height="6">)", 5, 6},
                      SvgCase{R"(<svg id="height" data-width="9" width = "4" height="3">)", 4, 3},
                      SvgCase{R"(<svg>)", 0, 0}, SvgCase{R"(<html width="5" height="5">)", 0, 0}));

}  // namespace
