/*
 * Draws small scenes into a 200 x 200 software target and checks the pixels that come back. A test
 * fills a scene through Build, which adds a black-backed camera and loads it, then calls Render
 * and reads single pixels or the whole picture. Where pixels cannot tell how something was drawn,
 * the test hangs a DrawList on the painter's record pointer or reads the counters of the texture
 * and text caches. The painter comes with the first frame, so a test renders once before it asks
 * for it. Pictures of two frames are compared exactly, to show that a shortcut in drawing changes
 * nothing.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/device/Collector.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Platform.h"
#include "engine/render/Resources.h"
#include "engine/render/ScenePainter.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TestArt.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::Resources;
using engine::Scene;
using engine::SpriteRenderer;
using engine::Vector2;

namespace {

// Opaque black, so a colour with alpha drawn over it comes out as the colour times its alpha. The
// expected values for half-transparent sprites and labels leave out a background term and rely on
// this.
constexpr Color kBackground{0.0f, 0.0f, 0.0f, 1.0f};

// Compares red, green and blue and ignores alpha. The default tolerance of 0.02 is about 5 of 255
// steps, room for rounding and blending but not for a wrong colour.
bool Near(Color a, Color b, float tolerance = 0.02f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Show(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A 200x200 screen over a black world seen 2 units high (100 pixels per unit), with flat art: 100-pixel
// squares of red, blue and white are one unit wide.
class Drawing : public ::testing::Test {
 protected:
  Drawing() : engine({true, 1, 200, 200}) {
    art.Square("T/red", "#ff0000");
    art.Square("T/blue", "#0000ff");
    art.Square("T/white", "#ffffff");
  }
  // Puts the camera in first, then lets the test add its content, and loads the scene. Tests hand
  // out pointers to their objects through references captured in `content`, so those locals have
  // to outlive the load; after Build the pointers are set and can be used before the first Render.
  // An orthographicSize of 1 is half the view's height, which gives the 2 units over 200 pixels.
  void Build(std::function<void(Scene&)> content) {
    engine.RegisterScene("Test", [content](Scene& s) {
      GameObject& cam = s.CreateObject("Camera");
      cam.transform().SetPosition({0, 0, -10});
      auto& camera = cam.AddComponent<engine::Camera>();
      camera.orthographicSize = 1.0f;
      camera.backgroundColor = kBackground;
      content(s);
    });
    engine.LoadScene("Test");
  }
  // Names the object after its art and returns the renderer, so that a test can go on to set
  // scale, flips or draw size before the first frame.
  static SpriteRenderer& Square(Scene& s, const char* path, Vector2 at, int order = 0,
                                engine::Transform* parent = nullptr) {
    GameObject& go = s.CreateObject(path, parent);
    go.transform().SetPosition({at.x, at.y, 0});
    auto& r = go.AddComponent<SpriteRenderer>(Resources::LoadSprite(path));
    r.sortingOrder = order;
    return r;
  }
  // World point to the pixel it lands on (origin top left).
  Color At(float x, float y) const {
    // World y points up and pixel rows run down, hence the minus: (0.3, 0.2) is pixel (130, 80).
    // Rounding keeps a product such as 29.999 from slipping to the pixel before. A coordinate of x
    // = 1 would give column 200, one past the last, so samples stay inside the view.
    return target.PixelAt(static_cast<int>(std::lround(100 + x * 100)), static_cast<int>(std::lround(100 - y * 100)));
  }
  // The ASSERT leaves only this function when it fails: the failure is recorded, but the calling
  // test runs on.
  void Render() { ASSERT_TRUE(target.Render(engine)); }
  // Hides `go` and draws `frames` frames without it, then lets the collector release what is idle.
  void LeaveIdle(GameObject& go, std::uint64_t frames) {
    // Idleness is reached by rendering frames without the object, so callers pass the kIdleFrames
    // of the cache they test. The object stays inactive afterwards, and a test that wants it back
    // switches it on itself.
    go.SetActive(false);
    for (std::uint64_t i = 0; i < frames; ++i) Render();
    engine::Collector::CollectIncremental(1'000'000'000);
  }
  // The whole 200 x 200 picture, row by row.
  std::vector<Color> Pixels() const {
    // The pixel (x, y) lands at index y * 200 + x, the order PixelsDifferingFrom reads it back in.
    std::vector<Color> pixels;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) pixels.push_back(target.PixelAt(x, y));
    return pixels;
  }
  // How many pixels of the picture now differ in colour from `before`.
  int PixelsDifferingFrom(const std::vector<Color>& before) const {
    int differing = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        const Color a = before[static_cast<std::size_t>(y * 200 + x)], b = target.PixelAt(x, y);
        // An exact comparison without a tolerance: a single step in one channel counts the pixel
        // as different. Alpha is left out. The bool adds 0 or 1.
        differing += a.r != b.r || a.g != b.g || a.b != b.b;
      }
    return differing;
  }

  // Members are built in this order and destroyed in reverse, so the art is there before the
  // engine and is the last to go, after the target and the engine.
  TestArt art;
  Engine engine;
  engine::SoftwareTarget target;
};

// Uses an engine of its own in the window's size, since the fixture's is 200 x 200. The picture
// goes through a PNG file and is read back with SDL_image, so size, channel order and contents are
// checked as another program would see them.
TEST_F(Drawing, ScreenshotOfATestSceneIsAPngOfTheWindowSizeWithTheSpriteAtTheCentre) {
  Engine big({true, 1, 540, 960});
  engine::Platform platform(big, {});
  EXPECT_FALSE(platform.Windowed());
  big.RegisterScene("Shot", [](Scene& s) {
    GameObject& cam = s.CreateObject("Camera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<engine::Camera>();
    s.CreateObject("Square").AddComponent<SpriteRenderer>(Resources::LoadSprite("T/red"));
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    GameObject& label = s.CreateObject("Label", &canvas.transform());
    label.AddComponent<engine::RectTransform>().Place({0.5f, 1.0f}, {0, -200}, {1000, 200});
    label.AddComponent<engine::Text>("Tolvane", 120);
  });
  big.LoadScene("Shot");
  big.Frame(1.0f / 60.0f);
  const auto file = art.Root() / "shot.png";
  ASSERT_TRUE(platform.SaveScreenshot(file.string()));

  SDL_Surface* png = IMG_Load(file.c_str());
  ASSERT_NE(png, nullptr);
  // RGBA32 is laid out as the bytes r, g, b, a in memory on any byte order, which the pixel lambda
  // relies on. The conversion makes a new surface, so the loaded one can be freed at once.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(png);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 540);
  EXPECT_EQ(rgba->h, 960);
  auto pixel = [&](int x, int y) {
    // Rows are stepped by pitch and not by width * 4, as SDL may pad the rows of a surface.
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  };
  EXPECT_TRUE(Near(pixel(270, 480), {1, 0, 0, 1})) << Show(pixel(270, 480));
  // The scene leaves the camera's background alone, so a default-built Camera supplies the
  // expected colour. Column 10 is far to the left of the square in the middle.
  EXPECT_TRUE(Near(pixel(10, 480), engine::Camera().backgroundColor)) << Show(pixel(10, 480));
  // The label's white glyphs sit in the top band (960 px tall screen: 100 px band around y = 100).
  int white = 0;
  for (int y = 50; y < 150; ++y)
    for (int x = 0; x < 540; ++x) white += Near(pixel(x, y), {1, 1, 1, 1}, 0.05f);
  EXPECT_GT(white, 200);
  SDL_FreeSurface(rgba);
}

// The draw orders of two overlapping squares and which of them should win. Without the parent link
// red is created first, which makes blue the later sibling.
struct SortCase {
  const char* name;
  int redOrder, blueOrder;
  bool blueIsParentOfRed;
  bool redOnTop;
};

class DrawOrder : public Drawing, public ::testing::WithParamInterface<SortCase> {};

// Blue covers x from -0.5 to 0.5 and red from -0.2 to 0.8. The sample at 0.1 lies in the overlap
// and decides the order; those at -0.4 and 0.7 lie in one square each and show that both were
// drawn.
TEST_P(DrawOrder, HigherSortingOrderDrawsOnTopAndTiesFollowTheHierarchy) {
  const SortCase c = GetParam();
  Build([c](Scene& s) {
    if (c.blueIsParentOfRed) {
      SpriteRenderer& blue = Square(s, "T/blue", {0, 0}, c.blueOrder);
      Square(s, "T/red", {0.3f, 0}, c.redOrder, &blue.transform());
    } else {
      Square(s, "T/red", {0.3f, 0}, c.redOrder);
      Square(s, "T/blue", {0, 0}, c.blueOrder);
    }
  });
  Render();
  EXPECT_TRUE(Near(At(0.1f, 0), c.redOnTop ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1})) << Show(At(0.1f, 0));
  EXPECT_TRUE(Near(At(-0.4f, 0), {0, 0, 1, 1}));
  EXPECT_TRUE(Near(At(0.7f, 0), {1, 0, 0, 1}));
}

// The ties differ only in the hierarchy: a later sibling and a child both go on top. The last case
// gives the child the lower order, -1 against 0, and it then lies under its parent. The names
// become part of the test names, where GoogleTest takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DrawOrder,
                         ::testing::Values(SortCase{"BlueHigher", 0, 1, false, false},
                                           SortCase{"RedHigher", 1, 0, false, true},
                                           SortCase{"TieLaterSiblingOnTop", 0, 0, false, false},
                                           SortCase{"TieChildOverParent", 0, 0, true, true},
                                           SortCase{"OrderBeatsHierarchy", -1, 0, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Drawing, SpritesFollowPoseScaleDrawSizeColourAndRotation) {
  SpriteRenderer* turning = nullptr;
  Build([&turning](Scene& s) {
    SpriteRenderer& moved = Square(s, "T/white", {-0.6f, 0.6f});
    moved.transform().SetLocalScale({0.5f, 0.5f, 1});  // 0.5 units square
    // White art times this colour is pure green, and at half alpha over black it shows as 0.5
    // green. At half scale the square reaches down to y = 0.35, so the sample at 0.3 is just
    // outside it.
    moved.color = {0, 1, 0, 0.5f};
    SpriteRenderer& bar = Square(s, "T/red", {0.5f, -0.5f});
    bar.drawSize = {0.8f, 0.1f};
    // Upright, the bar runs from y = -0.9 to -0.1 at x = 0.5, so (0.5, -0.15) is on it. Lying flat
    // it would run from x = 0.1 to 0.9 and cover (0.8, -0.5), which has to be background.
    bar.transform().SetRotation(90.0f);  // stands upright
    turning = &bar;
  });
  Render();
  EXPECT_TRUE(Near(At(-0.6f, 0.6f), {0, 0.5f, 0, 1})) << Show(At(-0.6f, 0.6f));
  EXPECT_TRUE(Near(At(-0.6f, 0.3f), kBackground));
  EXPECT_TRUE(Near(At(0.5f, -0.15f), {1, 0, 0, 1})) << Show(At(0.5f, -0.15f));
  EXPECT_TRUE(Near(At(0.8f, -0.5f), kBackground)) << Show(At(0.8f, -0.5f));
  // Turned on by 45 degrees (counter-clockwise): it now runs from the lower right to the upper left.
  turning->transform().SetRotation(135.0f);
  Render();
  // The offset of 0.25 both ways is 0.35 from the centre, inside the bar's half length of 0.4. The
  // two samples on this diagonal must be red and the one on the other diagonal empty, which tells
  // the direction of the turn.
  EXPECT_TRUE(Near(At(0.5f - 0.25f, -0.5f + 0.25f), {1, 0, 0, 1})) << Show(At(0.25f, -0.25f));
  EXPECT_TRUE(Near(At(0.5f + 0.25f, -0.5f - 0.25f), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(At(0.5f + 0.25f, -0.5f + 0.25f), kBackground));
  EXPECT_TRUE(Near(At(0.5f, -0.15f), kBackground)) << "the upright copy is not drawn any more";
}

// Moves the red square and then its backdrop, looking at the place the red square left. First the
// backdrop has to cover it again, and once that is gone the clear has to, so leftovers of an
// earlier frame would show in either step.
TEST_F(Drawing, NothingOfTheLastFrameShowsThrough) {
  SpriteRenderer* backdrop = nullptr;
  SpriteRenderer* mover = nullptr;
  Build([&](Scene& s) {
    backdrop = &Square(s, "T/white", {0, 0}, -1);
    backdrop->transform().SetLocalScale({2.5f, 2.5f, 1});  // covers the whole view
    mover = &Square(s, "T/red", {-0.5f, 0});
    mover->transform().SetLocalScale({0.4f, 0.4f, 1});
  });
  Render();
  EXPECT_TRUE(Near(At(-0.5f, 0), {1, 0, 0, 1}));
  mover->transform().SetPosition({0.5f, 0, 0});
  Render();
  EXPECT_TRUE(Near(At(-0.5f, 0), {1, 1, 1, 1})) << Show(At(-0.5f, 0));
  // At scale 2.5 the backdrop is 1.25 units to each side, so its left edge is now at 1.75, beyond
  // the view's edge at 1.
  backdrop->transform().SetPosition({3, 0, 0});
  Render();
  EXPECT_TRUE(Near(At(-0.5f, 0), kBackground)) << "no longer covered: cleared";
  EXPECT_TRUE(Near(At(0.5f, 0), {1, 0, 0, 1}));
}

TEST_F(Drawing, FlipsMirrorTheArtAndTilingRepeatsIt) {
  // Left half red, right half blue.
  art.Write("T/halves.svg",
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\"><rect width=\"50\" "
            "height=\"50\" fill=\"#ff0000\"/><rect x=\"50\" width=\"50\" height=\"50\" fill=\"#0000ff\"/></svg>");
  Build([](Scene& s) {
    Square(s, "T/halves", {0, 0.6f});
    Square(s, "T/halves", {0, 0}).flipX = true;
    SpriteRenderer& strip = Square(s, "T/halves", {0, -0.6f});
    // The art is twice as wide as it is high, and a tile keeps that shape at the strip's height.
    // Four tiles start at x = -1, -0.5, 0 and 0.5.
    strip.drawSize = {2.0f, 0.25f};  // tiles of 0.5 x 0.25 units
    strip.tileX = true;
  });
  Render();
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  EXPECT_TRUE(Near(At(-0.25f, 0.6f), red));
  EXPECT_TRUE(Near(At(0.25f, 0.6f), blue));
  EXPECT_TRUE(Near(At(-0.25f, 0), blue));
  EXPECT_TRUE(Near(At(0.25f, 0), red));
  // These samples are 0.1 into each of the four tiles, in the red left half; those of the next
  // line are 0.4 in, in the blue right half.
  for (float x : {-0.9f, -0.4f, 0.1f, 0.6f}) EXPECT_TRUE(Near(At(x, -0.6f), red)) << x;
  for (float x : {-0.6f, -0.1f, 0.4f, 0.9f}) EXPECT_TRUE(Near(At(x, -0.6f), blue)) << x;
}

// A mirrored strip whose last tile is cut short: whole tiles show the art mirrored, and the cut one the
// art's left part (mirrored), whether the mirroring is baked into the texture or done as it is drawn.
TEST_F(Drawing, AMirroredStripsCutTileShowsTheArtsLeftPart) {
  art.Write("T/halves.svg",
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\"><rect width=\"50\" "
            "height=\"50\" fill=\"#ff0000\"/><rect x=\"50\" width=\"50\" height=\"50\" fill=\"#0000ff\"/></svg>");
  Build([](Scene& s) {
    SpriteRenderer& strip = Square(s, "T/halves", {0, 0});
    // The whole tiles run from -0.625 to -0.125 and on to 0.375, the cut one from there to 0.625.
    // Mirrored, a whole tile is blue on the left and red on the right. The cut tile holds the
    // art's left half, which is all red, so 0.42 and 0.58 are red; cutting an already mirrored
    // tile would leave blue there.
    strip.drawSize = {1.25f, 0.25f};  // two tiles of 0.5 x 0.25 units and half of one, from x = -0.625
    strip.tileX = strip.flipX = true;
  });
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  Render();  // the painter comes with the first frame
  for (const bool baked : {true, false}) {
    SCOPED_TRACE(baked ? "baked" : "flipped as drawn");
    // The same scene is drawn both ways by switching the painter between frames, and the same
    // samples have to hold for each.
    target.Painter()->bakeFlips = baked;
    Render();
    for (float x : {-0.55f, -0.05f}) EXPECT_TRUE(Near(At(x, 0), blue)) << x << " " << Show(At(x, 0));
    for (float x : {-0.2f, 0.3f, 0.42f, 0.58f}) EXPECT_TRUE(Near(At(x, 0), red)) << x << " " << Show(At(x, 0));
    EXPECT_TRUE(Near(At(0.7f, 0), kBackground)) << "the strip ends where it is cut";
  }
}

// Big art whose rows are mostly of one colour each, like the sea: an empty band on top, then blue, a band
// half red and half green, and yellow.
constexpr const char* kBands =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\">"
    "<rect y=\"50\" width=\"200\" height=\"80\" fill=\"#3366cc\"/>"
    "<rect y=\"130\" width=\"100\" height=\"30\" fill=\"#ff0000\"/>"
    "<rect x=\"100\" y=\"130\" width=\"100\" height=\"30\" fill=\"#00ff00\"/>"
    "<rect y=\"160\" width=\"200\" height=\"40\" fill=\"#ffcc00\"/></svg>";
// The band of red and green: 30 rows of 200 pixels, 6000 in all, the only rows of this art with
// more than one colour.
constexpr std::size_t kTwoColourPixels = 200 * 30;

// How the bands are drawn, and in `inRuns` whether their plain rows are expected as filled
// rectangles or the art as a whole texture.
struct RowsCase {
  const char* name;
  bool flipY, tiled, backdrop;
  Color tint;
  bool inRuns;
};

class RowsOfOneColour : public Drawing, public ::testing::WithParamInterface<RowsCase> {};

// Draws the bands with row filling on and records the calls, then draws them with it off and
// compares the two pictures pixel by pixel. The recorded fills and the pixels held in textures
// show which way was taken, since the picture alone must not.
TEST_P(RowsOfOneColour, AreFilledInsteadOfHeldInATextureAndThePictureIsTheSame) {
  const RowsCase c = GetParam();
  art.Write("T/bands.svg", kBands);
  Build([c](Scene& s) {
    // A tiled strip is 7 units wide and starts at 0.4 - 3.5 = -3.1. With tiles of 2 units, one
    // seam falls at x = 0.9, inside the view, so the joint between two tiles is compared as well.
    SpriteRenderer& r = Square(s, "T/bands", {c.tiled ? 0.4f : 0.0f, 0.1f});
    r.drawSize = c.tiled ? Vector2{7.0f, 2.0f} : Vector2{2.0f, 2.0f};  // tiles of 200 x 200 pixels
    r.tileX = c.tiled;
    r.flipY = c.flipY;
    r.fillView = c.backdrop;
    r.color = c.tint;
  });
  Render();
  engine::ScenePainter& painter = *target.Painter();
  engine::DrawList list;
  // This is the second frame, as the painter did not exist before the first. The pointer is taken
  // off again after one frame, so the list holds the calls of that frame alone.
  painter.record = &list;
  Render();
  painter.record = nullptr;
  // Read before fillRows is switched off, so that it counts the pixels needed for the filled
  // picture and not those of the art copied whole.
  const std::size_t held = painter.Textures().TexturePixels();
  const std::vector<Color> pixels = Pixels();

  painter.fillRows = false;
  Render();
  EXPECT_EQ(PixelsDifferingFrom(pixels), 0) << "the same picture as the art copied whole";
  const Color yellow = Color::Hex(0xffcc00);
  // What yellow becomes over black: (1, 0.8, 0) shows as (1, 0.4, 0) under the tint of the Tinted
  // case and as (0.5, 0.4, 0) at half alpha.
  const Color shown{yellow.r * c.tint.r * c.tint.a, yellow.g * c.tint.g * c.tint.a, yellow.b * c.tint.b * c.tint.a};
  // Twenty full rows are asked for. The upright band has all its 40 rows in view; upside down it
  // is at the top, where the sprite sticks out of the view by 10 rows, and 30 remain.
  EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [&](Color p) { return Near(p, shown, 0.03f); }), 200 * 20)
      << "the yellow band shows";
  const auto fills = std::count_if(list.calls.begin(), list.calls.end(),
                                   [](const auto& call) { return call.kind == engine::DrawList::Call::Kind::Fill; });
  if (c.inRuns) {
    EXPECT_GE(fills, 2) << "blue and yellow";
    // Upside down, twice the two-colour rows are allowed, 12000 pixels, still far below the 40000
    // of the whole art.
    EXPECT_LE(held, kTwoColourPixels * (c.flipY ? 2 : 1)) << "only the rows of two colours are in a texture";
  } else {
    EXPECT_EQ(fills, 0);
    EXPECT_GE(held, 200u * 200u);
  }
}

// The cases in opaque white, however flipped, tiled or filling the view, expect fills. The two
// with another colour or with alpha expect the whole art in a texture and no fill at all.
INSTANTIATE_TEST_SUITE_P(Cases, RowsOfOneColour,
                         ::testing::Values(RowsCase{"Upright", false, false, false, {1, 1, 1, 1}, true},
                                           RowsCase{"UpsideDown", true, false, false, {1, 1, 1, 1}, true},
                                           RowsCase{"Tiled", false, true, false, {1, 1, 1, 1}, true},
                                           RowsCase{"TiledUpsideDown", true, true, false, {1, 1, 1, 1}, true},
                                           RowsCase{"FillingTheView", false, false, true, {1, 1, 1, 1}, true},
                                           RowsCase{"Tinted", false, false, false, {1, 0.5f, 0.5f, 1}, false},
                                           RowsCase{"SeeThrough", false, false, false, {1, 1, 1, 0.5f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bounds of a recorded call on the renderer (geometry: of its vertices).
SDL_FRect BoundsOf(const engine::DrawList::Call& c) {
  if (c.kind != engine::DrawList::Call::Kind::Geometry) return {c.target[0], c.target[1], c.target[2], c.target[3]};
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const auto& v : c.vertices) {
    // The starting values lie far outside any picture, so the first vertex replaces all four. A
    // call without vertices would keep x at 1e9 and so count as off the view.
    x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Draws one scene with culling and baked flips, then with both off, and wants identical pictures.
// After that it checks the recorded calls: those of the first list must touch the view, and there
// must be clearly fewer of them. The art is split 60 to 40, so that a flip at the wrong place
// shows.
TEST_F(Drawing, WhatLiesOffTheViewIsNotSentAndLeavingItOutChangesNoPixel) {
  art.Write("T/halves.svg",
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\"><rect width=\"60\" "
            "height=\"50\" fill=\"#ff0000\"/><rect x=\"60\" width=\"40\" height=\"50\" fill=\"#0000ff\"/></svg>");
  Build([](Scene& s) {
    // Strips far wider than the view, one mirrored both ways and cut short at its end; one wholly below.
    SpriteRenderer& strip = Square(s, "T/halves", {0.3f, 0.5f});
    strip.drawSize = {9.3f, 0.4f};
    strip.tileX = true;
    SpriteRenderer& mirrored = Square(s, "T/halves", {-3.0f, -0.3f});
    // From x = -6.85 to 0.85 in tiles one unit wide: seven whole ones and a cut one of 0.7. The
    // cut tile starts at 0.15, so it is in view, where mirroring and cutting meet.
    mirrored.drawSize = {7.7f, 0.5f};
    mirrored.tileX = mirrored.flipX = mirrored.flipY = true;
    SpriteRenderer& below = Square(s, "T/halves", {0.0f, -3.0f});
    below.drawSize = {9.0f, 0.5f};
    below.tileX = true;
    Square(s, "T/halves", {0.4f, -0.8f}).flipY = true;
    for (float x : {0.0f, 5.0f}) {  // one line in view, one far to the right
      auto& line = s.CreateObject("Line").AddComponent<engine::LineRenderer>();
      line.SetPositionCount(2);
      line.SetPosition(0, {x - 0.5f, 0.1f, 0});
      line.SetPosition(1, {x + 0.5f, 0.2f, 0});
      line.startWidth = line.endWidth = 0.1f;
      line.material = std::make_shared<engine::Material>(engine::Material{"m", {0, 1, 1, 1}, nullptr});
    }
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>().referenceResolution = {200, 200};
    for (float y : {-40.0f, -400.0f}) {  // a label and a panel in view, and the same above the screen
      GameObject& label = s.CreateObject("Label", &canvas.transform());
      label.AddComponent<engine::RectTransform>().Place({0.5f, 1.0f}, {0, y}, {180, 40});
      label.AddComponent<engine::Text>("Hi", 20);
      GameObject& panel = s.CreateObject("Panel", &canvas.transform());
      // Anchored to the bottom edge, so the sign is turned to lift the panel: its centre is 40
      // pixels up in the first round, and 400 up, well beyond the 200 pixel screen, in the second.
      panel.AddComponent<engine::RectTransform>().Place({0.5f, 0.0f}, {0, -y}, {60, 20});
      panel.AddComponent<engine::Image>().color = {1, 1, 1, 0.5f};
    }
  });
  Render();
  engine::ScenePainter& painter = *target.Painter();
  engine::DrawList culled, everything;
  painter.record = &culled;
  Render();
  const std::vector<Color> pixels = Pixels();

  // Both are switched off together: tiles off the view are sent too, and mirrored art is flipped
  // by the renderer instead of in its texture.
  painter.cullOffView = painter.bakeFlips = false;
  painter.record = &everything;
  Render();
  EXPECT_EQ(PixelsDifferingFrom(pixels), 0) << "culled and mirrored once, the picture is the same";
  for (const auto& call : culled.calls) {
    // A clear is about the whole target and has no rectangle to test against the view.
    if (call.kind == engine::DrawList::Call::Kind::Clear) continue;
    const SDL_FRect r = BoundsOf(call);
    // The rectangle has to overlap the 200 x 200 view by some area; one that only touches an edge
    // counts as off it.
    EXPECT_TRUE(r.x < 200 && r.y < 200 && r.x + r.w > 0 && r.y + r.h > 0)
        << "sent although off the view: " << r.x << ", " << r.y << " " << r.w << "x" << r.h;
    EXPECT_EQ(call.flip, 0) << "upright art is never flipped by the renderer";
  }
  EXPECT_LT(culled.calls.size() + 10, everything.calls.size());
}

TEST_F(Drawing, LinesRunThroughLocalPointsWithInterpolatedWidth) {
  Build([](Scene& s) {
    GameObject& go = s.CreateObject("Line");
    // The points are at local y = 0.2, so the line runs along world y = 0. Were the points taken
    // as world positions, it would lie at 0.2, and its half width of 0.15 in the middle would not
    // reach the sample at (0, 0).
    go.transform().SetPosition({0, -0.2f, 0});
    auto& line = go.AddComponent<engine::LineRenderer>();
    line.SetPositionCount(3);
    line.SetPosition(0, {-0.8f, 0.2f, 0});
    line.SetPosition(1, {0.0f, 0.2f, 0});
    line.SetPosition(2, {0.8f, 0.2f, 0});
    line.startWidth = 0.1f;
    line.endWidth = 0.5f;
    line.material = std::make_shared<engine::Material>(engine::Material{"m", {0, 1, 1, 1}, nullptr});
  });
  Render();
  const Color cyan{0, 1, 1, 1};
  EXPECT_TRUE(Near(At(0, 0), cyan));
  // At x = 0.7 the line is 15/16 of the way along and about 0.475 wide, so it reaches 0.24 to each
  // side and covers y = 0.2. At x = -0.7 it is 0.125 wide and reaches only 0.06.
  EXPECT_TRUE(Near(At(0.7f, 0.2f), cyan)) << "wide near the end";
  EXPECT_TRUE(Near(At(-0.7f, 0.2f), kBackground)) << "thin near the start";
  EXPECT_TRUE(Near(At(0, 0.4f), kBackground));
}

TEST_F(Drawing, LabelsHonourLineBreaksAlphaAndStayInTheirRectangle) {
  engine::Text* label = nullptr;
  Build([&label](Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>().referenceResolution = {200, 200};
    GameObject& go = s.CreateObject("Label", &canvas.transform());
    go.AddComponent<engine::RectTransform>().Place({0.5f, 0.75f}, {0, 0}, {200, 100});
    label = &go.AddComponent<engine::Text>("A", 20);
  });
  auto rowsWithInk = [&](int& first, int& last) {
    // With no ink at all these values stay, so a `last` of -1 means an empty picture. That is why
    // `last` is checked before a height is worked out from the two.
    first = 200;
    last = -1;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x)
        if (!Near(target.PixelAt(x, y), kBackground, 0.1f)) {
          first = std::min(first, y);
          last = std::max(last, y);
        }
  };
  int first = 0, last = 0;
  Render();
  rowsWithInk(first, last);
  ASSERT_GE(last, 0) << "nothing drawn";
  EXPECT_LT(last, 100) << "the label's rectangle is the top half";
  const int oneLine = last - first + 1;
  label->SetText("A\nA");
  Render();
  rowsWithInk(first, last);
  // The ink of one line is only as high as the letter. Two lines add the gap between them, which
  // makes the ink more than twice as high.
  EXPECT_GT(last - first + 1, oneLine * 2);
  label->color.a = 0.0f;
  Render();
  rowsWithInk(first, last);
  EXPECT_EQ(last, -1) << "a transparent label leaves no ink";
}

// A label growing a size a frame is drawn from a few larger renders scaled down, and once its size holds
// it is drawn from the same render as a label that had that size all along.
TEST_F(Drawing, AGrowingLabelRendersAFewSizesAndRestsAtItsOwn) {
  // Two labels with the same text and final size share the screen: one has size 40 from the start,
  // the other grows to it. The steady one gives the texture and the height that the growing one
  // must end up with.
  engine::Text* steady = nullptr;
  engine::Text* growing = nullptr;
  Build([&](Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>().referenceResolution = {200, 200};
    auto half = [&](const char* name, float bottom) -> engine::Text& {
      GameObject& go = s.CreateObject(name, &canvas.transform());
      auto& rt = go.AddComponent<engine::RectTransform>();
      rt.Stretch();
      rt.anchorMin.y = bottom;
      rt.anchorMax.y = bottom + 0.5f;
      auto& text = go.AddComponent<engine::Text>("Perfect", 40);
      text.outline = true;
      return text;
    };
    steady = &half("Steady", 0.5f);
    growing = &half("Growing", 0.0f);
  });
  // Set before the first frame, so the growing label is not drawn at 40 until it has grown there.
  growing->SetFontSize(10);
  Render();
  engine::ScenePainter& painter = *target.Painter();
  engine::DrawList list;
  painter.record = &list;
  // A label's fill: the last of the copies in its half (the steady one on top), drawn after its outline.
  auto fillOf = [&](const engine::Text& label) {
    // Anchors count from the bottom and pixel rows from the top: the steady label, anchored from
    // 0.5 to 1, is in rows 0 to 99, the growing one in rows 100 to 199.
    const float top = &label == steady ? 0.0f : 100.0f;
    const engine::DrawList::Call* fill = nullptr;
    for (const auto& call : list.calls)
      if (call.kind == engine::DrawList::Call::Kind::Copy && call.target[1] >= top && call.target[1] < top + 100.0f)
        fill = &call;
    return fill;
  };
  const std::size_t before = painter.Texts().Count();
  float lastHeight = 0.0f;
  for (int size = 11; size <= 40; ++size) {
    growing->SetFontSize(size);
    // Recording adds to the list, so it is emptied before each frame. The pointer from fillOf
    // points into the list and does not survive this, so the height is copied out for the next
    // round.
    list.Clear();
    Render();
    const auto* fill = fillOf(*growing);
    ASSERT_NE(fill, nullptr) << size;
    EXPECT_GE(fill->target[3], lastHeight) << "drawn no smaller than the size before, at " << size;
    lastHeight = fill->target[3];
  }
  // The counts are unsigned: had the cache shrunk below `before`, the difference would wrap to a
  // huge number and the check would fail.
  EXPECT_LE(painter.Texts().Count() - before, 6u) << "30 sizes from a few renders";
  // One more frame at the unchanged size 40: the size now holds, and the label should move from a
  // scaled larger render to the one the steady label uses.
  list.Clear();
  Render();
  ASSERT_NE(fillOf(*growing), nullptr);
  ASSERT_NE(fillOf(*steady), nullptr);
  EXPECT_EQ(fillOf(*growing)->texture, fillOf(*steady)->texture) << "at rest, the render at its own size";
  EXPECT_EQ(fillOf(*growing)->target[3], fillOf(*steady)->target[3]);
  EXPECT_NEAR(fillOf(*growing)->target[3], lastHeight, 1.0f) << "scaled to the size it has";
  painter.record = nullptr;
}

TEST_F(Drawing, AnAnimatedLabelKeepsTheTextCacheBounded) {
  engine::Text* label = nullptr;
  Build([&label](Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>().referenceResolution = {200, 200};
    GameObject& go = s.CreateObject("Label", &canvas.transform());
    go.AddComponent<engine::RectTransform>().Stretch();
    label = &go.AddComponent<engine::Text>("Score", 10);
  });
  // 40 frames more than the cache has entries. The sizes repeat after 200 frames, so the bound is
  // put to the test as long as more than kMaxEntries different sizes come up.
  const int frames = static_cast<int>(engine::TextCache::kMaxEntries) + 40;
  for (int i = 0; i < frames; ++i) {
    label->SetFontSize(10 + i % 200);  // a growing flash: a new size every frame
    Render();
  }
  EXPECT_LE(target.Painter()->Texts().Count(), engine::TextCache::kMaxEntries);
  int ink = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) ink += !Near(target.PixelAt(x, y), kBackground, 0.1f);
  EXPECT_GT(ink, 0) << "still drawn";
}

// A turned sprite is drawn turned by the renderer while its angle is new, and from a rotated copy once the
// angle has held for a few frames running: both show it in the same place. Art that keeps turning, even
// slowly, is never copied.
TEST_F(Drawing, TurnedArtAtRestIsDrawnFromARotatedCopyThatLooksTheSame) {
  SpriteRenderer* sprite = nullptr;
  Build([&sprite](Scene& s) { sprite = &Square(s, "T/red", {0.2f, -0.1f}); });
  Render();
  engine::DrawList list;
  target.Painter()->record = &list;
  // Renders one frame and tells whether the renderer was given an angle. The sprite is the only
  // thing in the scene, so the last call is its own.
  auto drawnTurned = [&] {
    list.Clear();
    Render();
    return list.calls.back().angle != 0.0;
  };
  for (int frame = 0; frame < 40; ++frame) {
    // The integer division holds each angle for two frames: 10, 10, 10.5, 10.5 and so on up to
    // 19.5. That must be fewer frames than kSteadyFrames, or the sprite would count as being at
    // rest.
    sprite->transform().SetLocalRotation(10.0f + 0.5f * static_cast<float>(frame / 2));  // a step every 2 frames
    EXPECT_TRUE(drawnTurned()) << "turning slowly, frame " << frame;
  }
  sprite->transform().SetLocalRotation(30.0f);
  // The first kSteadyFrames frames at 30 degrees are still turned by the renderer; the frame after
  // them is the first from the copy. The picture kept in between is the last one turned by the
  // renderer.
  for (int frame = 0; frame < engine::RotationCache::kSteadyFrames; ++frame)
    EXPECT_TRUE(drawnTurned()) << "not yet at rest, frame " << frame;
  const std::vector<Color> turnedByTheRenderer = Pixels();
  EXPECT_FALSE(drawnTurned()) << "at rest: from its copy";
  target.Painter()->record = nullptr;
  // Four edges of 100 pixels make 400, against 10000 pixels in the square: a different edge is
  // accepted, a shifted or wrongly turned square is not.
  EXPECT_LE(PixelsDifferingFrom(turnedByTheRenderer), 4 * 100) << "at most the edges, a pixel deep";
  EXPECT_TRUE(Near(At(0.2f, -0.1f), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(At(0.2f + 0.6f, -0.1f), kBackground)) << "a corner turned away";
}

// Art drawn in one tint frame after frame is drawn from a copy in that tint, untinted, from its second
// frame on; a tint that changes every frame is applied as it is drawn. Either way it looks the same.
TEST_F(Drawing, ArtInASteadyTintIsDrawnFromACopyInThatTint) {
  engine::Image* image = nullptr;
  Build([&](Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>().referenceResolution = {200, 200};
    GameObject& go = s.CreateObject("Button", &canvas.transform());
    go.AddComponent<engine::RectTransform>().Stretch(50.0f);
    image = &go.AddComponent<engine::Image>(Resources::LoadSprite("T/white"), Color{0.5f, 0.25f, 1.0f, 1.0f});
  });
  engine::ScenePainter* painter = nullptr;
  // Renders a frame and returns the colour of its first copy call. On the first call there is no
  // painter yet, so nothing is recorded and the result is all zeros; that call only draws the
  // tint's first frame. The pointer is reset because the list ends with the lambda.
  auto copyColour = [&] {
    engine::DrawList list;
    if (painter) painter->record = &list;
    Render();
    painter = target.Painter();
    painter->record = nullptr;
    for (const auto& call : list.calls)
      if (call.kind == engine::DrawList::Call::Kind::Copy) return call.colour;
    return std::array<std::uint8_t, 4>{};
  };
  copyColour();  // the tint's first frame
  const std::vector<Color> tintedAsDrawn = Pixels();
  // The second frame in the same tint. White as the call's colour means that the tint is already
  // in the texture's own pixels.
  EXPECT_EQ(copyColour(), (std::array<std::uint8_t, 4>{255, 255, 255, 255})) << "from the copy";
  EXPECT_EQ(PixelsDifferingFrom(tintedAsDrawn), 0) << "opaque art looks the same";
  EXPECT_TRUE(Near(target.PixelAt(100, 100), {0.5f, 0.25f, 1.0f, 1.0f}));
  // Each alpha is new in its frame, so the tint stays on the call: 0.8 has to arrive as 204.
  for (float a : {0.9f, 0.8f, 0.7f}) {
    image->color.a = a;
    const auto colour = copyColour();
    EXPECT_EQ(colour[3], static_cast<std::uint8_t>(std::lround(a * 255.0f))) << "a fade is tinted as drawn";
  }
}

TEST_F(Drawing, LabelsAreComposedInTheirFinalColoursAndRecolourWithoutANewLabel) {
  engine::Text* label = nullptr;
  Build([&label](Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>().referenceResolution = {200, 200};
    GameObject& go = s.CreateObject("Label", &canvas.transform());
    go.AddComponent<engine::RectTransform>().Stretch();
    label = &go.AddComponent<engine::Text>("MM", 80);
    label->outline = label->shadow = true;
  });
  Render();
  engine::ScenePainter& painter = *target.Painter();
  // Draws the label in one colour, checks that its three copies are sent untinted, and returns how
  // many pixels show the fill as it looks over black. Half-faded blue, for example, is counted as
  // (0, 0, 0.5).
  auto drawn = [&](Color fill) {
    label->color = fill;
    engine::DrawList list;
    painter.record = &list;
    Render();
    painter.record = nullptr;
    int copies = 0;
    for (const auto& call : list.calls) {
      if (call.kind != engine::DrawList::Call::Kind::Copy) continue;
      ++copies;
      EXPECT_EQ(call.colour, (std::array<std::uint8_t, 4>{255, 255, 255, 255})) << "drawn untinted";
    }
    EXPECT_EQ(copies, 3) << "shadow, outline and fill";
    const std::vector<Color> pixels = Pixels();
    return std::count_if(pixels.begin(), pixels.end(), [&](Color p) {
      return Near(p, {fill.r * fill.a, fill.g * fill.a, fill.b * fill.a, 1.0f}, 0.01f);
    });
  };
  EXPECT_GT(drawn(Color{1.0f, 0.0f, 0.0f, 1.0f}), 200) << "the glyphs' insides in red";
  EXPECT_GT(drawn(Color{0.0f, 0.0f, 1.0f, 0.5f}), 200) << "a half-faded blue";
  // After two colours there is still one entry, so the colour is not part of what makes a label
  // new to the cache.
  EXPECT_EQ(painter.Texts().Count(), 1u) << "one label, recoloured";
  const std::vector<Color> blue = Pixels();
  // The counts are not used here. The calls put four other tints between the two frames at 0.5,
  // and the checks inside `drawn` run for each of them.
  for (float a : {0.4f, 0.3f, 0.2f, 0.1f}) drawn(Color{0.0f, 0.0f, 1.0f, a});  // fading on
  EXPECT_GT(PixelsDifferingFrom(blue), 200);
  drawn(Color{0.0f, 0.0f, 1.0f, 0.5f});
  EXPECT_EQ(PixelsDifferingFrom(blue), 0) << "a tint drawn again looks the same";
}

struct ButtonLook {
  const char* name;
  bool interactable, pressed;
  float brightness;  // of a white image over black
};

class ButtonImage : public Drawing, public ::testing::WithParamInterface<ButtonLook> {};

// The image has no sprite and fills the screen in white over black, so the centre pixel reads as
// the button's brightness, whether the look comes from a darker colour or from less alpha. Both
// states are set directly, without any input.
TEST_P(ButtonImage, IsDimmedWhenNotInteractableAndDarkenedWhilePressed) {
  const ButtonLook c = GetParam();
  Build([c](Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>().referenceResolution = {200, 200};
    GameObject& go = s.CreateObject("Button", &canvas.transform());
    go.AddComponent<engine::RectTransform>().Stretch();
    go.AddComponent<engine::Image>(nullptr, Color{1, 1, 1, 1});
    auto& button = go.AddComponent<engine::Button>();
    button.interactable = c.interactable;
    button.SetPressed(c.pressed);
  });
  Render();
  const Color centre = target.PixelAt(100, 100);
  EXPECT_NEAR(centre.r, c.brightness, 0.03f) << Show(centre);
}

INSTANTIATE_TEST_SUITE_P(States, ButtonImage,
                         ::testing::Values(ButtonLook{"Normal", true, false, 1.0f},
                                           ButtonLook{"Pressed", true, true, 0.78f},
                                           ButtonLook{"NotInteractable", false, false, 0.39f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The focus ring: a yellow band with dark edges 10 to 22 pixels outside the focused button, drawn over
// everything; nothing once the mouse hid it.
TEST_F(Drawing, TheFocusRingSurroundsTheFocusedButtonUntilHidden) {
  // Added before the scene is loaded; the button has the focus right after Build, before the first
  // frame.
  auto& ui = engine.AddSubsystem<engine::UiSystem>();
  Build([](Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>().referenceResolution = {200, 200};
    GameObject& go = s.CreateObject("Button", &canvas.transform());
    go.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {100, 60});
    go.AddComponent<engine::Image>(nullptr, Color{0, 0, 1, 1});
    go.AddComponent<engine::Button>();
  });
  ASSERT_NE(ui.Focus().Current(), nullptr);
  Render();
  const Color yellow = Color::Hex(0xFFD23F);
  EXPECT_TRUE(Near(target.PixelAt(100, 100), {0, 0, 1, 1})) << "the button itself";
  // The button covers x from 50 to 150 and y from 70 to 130. The samples are 16 pixels outside
  // each side, in the middle of the band from 10 to 22: above the button that is 70 - 16 = 54.
  for (const auto& [x, y] : {std::pair{100, 54}, std::pair{100, 146}, std::pair{34, 100}, std::pair{166, 100}})
    EXPECT_TRUE(Near(target.PixelAt(x, y), yellow, 0.05f)) << x << "," << y << " " << Show(target.PixelAt(x, y));
  // Row 66 is 4 pixels above the button, inside the ring's gap of 10. Row 40 is 30 pixels above
  // it, past the ring's outer edge at 22.
  EXPECT_TRUE(Near(target.PixelAt(100, 66), kBackground)) << "a gap between button and ring";
  EXPECT_TRUE(Near(target.PixelAt(100, 40), kBackground)) << "nothing beyond the ring";
  ui.Focus().HideRing();
  Render();
  EXPECT_TRUE(Near(target.PixelAt(100, 54), kBackground)) << Show(target.PixelAt(100, 54));
}

// Rasterisations is a running total, so a number that stays the same after a frame means the art
// came from a texture already held.
TEST_F(Drawing, ArtIsRasterisedAgainOnlyWhenItsDrawnSizeChangesALot) {
  SpriteRenderer* sprite = nullptr;
  Build([&sprite](Scene& s) { sprite = &Square(s, "T/red", {0, 0}); });
  Render();
  engine::TextureCache& cache = target.Painter()->Textures();
  EXPECT_EQ(cache.Rasterisations(), 1u);
  sprite->transform().SetLocalScale({1.15f, 1.15f, 1});
  Render();
  EXPECT_EQ(cache.Rasterisations(), 1u) << "15% bigger reuses the texture";
  // The sample at 0.55 is outside the first size, which ends at 0.5, and inside the new one, which
  // ends at 0.575.
  EXPECT_TRUE(Near(At(0.55f, 0), {1, 0, 0, 1})) << "but draws at the new size";
  sprite->transform().SetLocalScale({1.6f, 1.6f, 1});
  Render();
  EXPECT_EQ(cache.Rasterisations(), 2u);
  sprite->transform().SetLocalScale({1.0f, 1.0f, 1});
  Render();
  EXPECT_EQ(cache.Rasterisations(), 2u) << "the first size is still cached";
}

// Art of middling size keeps no raster of its own: a new size is stretched from the pixels of the
// texture made at the raster's size, and once that texture is gone the raster is made again.
TEST_F(Drawing, MiddlingArtStretchesFromItsTextureAndIsRasterisedAgainOnlyWhenThatIsGone) {
  art.Write("T/halves.svg",
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"160\"><rect width=\"100\" "
            "height=\"160\" fill=\"#ff0000\"/><rect x=\"100\" width=\"100\" height=\"160\" fill=\"#0000ff\"/></svg>");
  SpriteRenderer* sprite = nullptr;
  Build([&sprite](Scene& s) { sprite = &Square(s, "T/halves", {0, 0}); });  // 200 x 160 pixels
  Render();
  engine::TextureCache& cache = target.Painter()->Textures();
  // Draws at one scale and checks both halves of the art, so a stretched texture has to show the
  // right picture too. The scales used are above 1, which keeps both samples inside the sprite.
  auto drawAt = [&](float scale) {
    sprite->transform().SetLocalScale({scale, scale, 1});
    Render();
    EXPECT_TRUE(Near(At(-0.5f, 0), {1, 0, 0, 1}) && Near(At(0.5f, 0), {0, 0, 1, 1}))
        << scale << ": " << Show(At(-0.5f, 0)) << " " << Show(At(0.5f, 0));
  };
  drawAt(1.04f);
  EXPECT_EQ(cache.Rasterisations(), 1u);
  for (float scale : {1.08f, 1.12f, 1.16f, 1.2f, 1.24f}) drawAt(scale);  // the first texture is dropped
  EXPECT_EQ(cache.Rasterisations(), 1u);
  // A size not drawn before, so its pixels have to come from somewhere. The texture at the
  // raster's own size was dropped during the loop above, and the art is rasterised a second time.
  drawAt(1.22f);
  EXPECT_EQ(cache.Rasterisations(), 2u) << "made again at the raster's size";
}

// Art nothing drew for a while is kept while it fits the cache's cap for idle pixels, so that art which
// comes back is not made again; beyond the cap the least recently drawn goes.
TEST_F(Drawing, IdleArtIsKeptWithinItsCapAndTheLeastRecentlyDrawnGoesBeyondIt) {
  SpriteRenderer* red = nullptr;
  SpriteRenderer* blue = nullptr;
  Build([&](Scene& s) {
    red = &Square(s, "T/red", {-0.5f, 0});
    blue = &Square(s, "T/blue", {0.5f, 0});
  });
  Render();
  engine::TextureCache& cache = target.Painter()->Textures();
  ASSERT_EQ(cache.TextureCount(), 2u);
  // A square takes 10000 pixels and two take 20000, so the cap lies between them.
  cache.maxIdlePixels = 15'000;  // one 100 x 100 square fits, two do not
  auto idle = [&](SpriteRenderer* sprite) { LeaveIdle(sprite->gameObject(), engine::TextureCache::kIdleFrames); };
  idle(red);
  EXPECT_EQ(cache.TextureCount(), 2u) << "one idle square fits";
  // Red has been hidden since the step before and is now idle for longer than blue, so it is the
  // one that should go.
  idle(blue);
  EXPECT_EQ(cache.TextureCount(), 1u) << "two do not";
  // The texture count does not tell which square was kept. Bringing back one at a time does: the
  // kept one leaves the total as it is, the dropped one adds one to it.
  const std::uint64_t before = cache.Rasterisations();
  blue->gameObject().SetActive(true);
  Render();
  EXPECT_EQ(cache.Rasterisations(), before) << "the one drawn last is kept";
  red->gameObject().SetActive(true);
  Render();
  EXPECT_EQ(cache.Rasterisations(), before + 1) << "the one idle longer is made again";
  EXPECT_TRUE(Near(At(-0.5f, 0), {1, 0, 0, 1}) && Near(At(0.5f, 0), {0, 0, 1, 1}));
}

// Labels follow the same rule: idle ones stay within the cap, the least recently drawn go beyond it.
TEST_F(Drawing, IdleLabelsAreKeptWithinTheirCapAndTheLeastRecentlyDrawnGoBeyondIt) {
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  Build([&](Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>().referenceResolution = {200, 200};
    // Each label gets half the screen, and the object is named after its text.
    auto label = [&](const char* text, float bottom) {
      GameObject& go = s.CreateObject(text, &canvas.transform());
      auto& rt = go.AddComponent<engine::RectTransform>();
      rt.Stretch();
      rt.anchorMin.y = bottom;
      rt.anchorMax.y = bottom + 0.5f;
      go.AddComponent<engine::Text>(text, 30);
      return &go;
    };
    first = label("Red", 0.5f);
    second = label("Blu", 0.0f);
  });
  Render();
  engine::TextCache& texts = target.Painter()->Texts();
  ASSERT_EQ(texts.Count(), 2u);
  // The size of a rendered label depends on the font, so the cap is worked out from what the two
  // take together. Both texts have three letters and take roughly half each, which puts three
  // quarters between one label and two.
  texts.maxIdlePixels = texts.Pixels() * 3 / 4;  // one label fits, two do not
  auto idle = [&](GameObject* label) { LeaveIdle(*label, engine::TextCache::kIdleFrames); };
  idle(first);
  EXPECT_EQ(texts.Count(), 2u) << "one idle label fits";
  idle(second);
  EXPECT_EQ(texts.Count(), 1u) << "two do not";
  second->SetActive(true);
  Render();
  // The count shows which one stayed: had the second label been dropped, drawing it now would have
  // added an entry and made two.
  EXPECT_EQ(texts.Count(), 1u) << "the one drawn last is kept";
  first->SetActive(true);
  Render();
  EXPECT_EQ(texts.Count(), 2u) << "the one idle longer is rendered again";
}

}  // namespace
