#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Notice.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using engine::Button;
using engine::Canvas;
using engine::Engine;
using engine::GameObject;
using engine::Image;
using engine::PointerArea;
using engine::RectTransform;
using engine::Text;
using engine::UiSystem;
using engine::Vector2;

namespace {

// One screen size and match value with the scale and canvas size expected from them. The canvas
// size is the screen divided by the scale.
struct ScaleCase {
  int width, height;
  float match;
  float scale;
  Vector2 canvasSize;
};

class CanvasScaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaling, ScalesTheReferenceResolutionToTheScreen) {
  const ScaleCase c = GetParam();
  Engine engine({true, 1, c.width, c.height});
  Canvas& canvas = engine.scene().CreateObject("Canvas").AddComponent<Canvas>();
  canvas.matchWidthOrHeight = c.match;
  // For 1920 x 1080 the width asks for 1920 / 1080 = 1.778 and the height for 1080 / 1920 =
  // 0.5625. Halfway between them on a log scale is the root of their product, 1, so the canvas
  // keeps the screen's own size.
  EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
  EXPECT_NEAR(canvas.CanvasSize().x, c.canvasSize.x, 0.05f);
  EXPECT_NEAR(canvas.CanvasSize().y, c.canvasSize.y, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(PortraitAndLandscape, CanvasScaling,
                         ::testing::Values(ScaleCase{540, 960, 0.0f, 0.5f, {1080, 1920}},
                                           ScaleCase{540, 960, 0.5f, 0.5f, {1080, 1920}},
                                           ScaleCase{540, 960, 1.0f, 0.5f, {1080, 1920}},
                                           // Landscape: width, the log midpoint, height.
                                           ScaleCase{1920, 1080, 0.0f, 1920.0f / 1080.0f, {1080, 607.5f}},
                                           ScaleCase{1920, 1080, 0.5f, 1.0f, {1920, 1080}},
                                           ScaleCase{1920, 1080, 1.0f, 0.5625f, {3413.33f, 1920}}));

TEST(CanvasExpand, FitsTheWholeReferenceAndGrowsAlongTheLongerSide) {
  struct Case {
    int width, height;
    Vector2 canvasSize;
  };
  for (const Case& c : {Case{540, 960, {1080, 1920}}, Case{1920, 1080, {3413.33f, 1920}}, Case{400, 960, {1080, 2592}},
                        Case{800, 600, {2560, 1920}}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Engine engine({true, 1, c.width, c.height});
    Canvas& canvas = engine.scene().CreateObject("Canvas").AddComponent<Canvas>();
    // Expanding takes the smaller of the two ratios. At 400 x 960 that is 400 / 1080 = 0.370, so
    // the width stays at 1080 and the height grows to 960 / 0.370 = 2592.
    canvas.expand = true;
    EXPECT_NEAR(canvas.CanvasSize().x, c.canvasSize.x, 0.05f);
    EXPECT_NEAR(canvas.CanvasSize().y, c.canvasSize.y, 0.05f);
  }
}

void ExpectRect(const RectTransform::Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.w, w, 1e-3f);
  EXPECT_NEAR(r.h, h, 1e-3f);
}

TEST(RectTransformLayout, AnchorsAndOffsetsNestInsideTheParentRect) {
  Engine engine;  // 540 x 960: half the reference
  auto& scene = engine.scene();
  GameObject& canvasObject = scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  GameObject& panel = scene.CreateObject("Panel", &canvasObject.transform());
  auto& panelRect = panel.AddComponent<RectTransform>();
  panelRect.anchorMin = {0.0f, 0.5f};
  panelRect.anchorMax = {1.0f, 1.0f};
  // The anchors span the full width and the upper half, 0 to 1080 by 960 to 1920. The offsets then
  // move the lower left corner by (40, 0) and the upper right by (-40, -100), which leaves 1000 x
  // 860 at (40, 960).
  panelRect.SetOffsets({40.0f, 0.0f}, {-40.0f, -100.0f});
  // A plain container passes its parent's rect through.
  GameObject& group = scene.CreateObject("Group", &panel.transform());
  GameObject& badge = scene.CreateObject("Badge", &group.transform());
  auto& badgeRect = badge.AddComponent<RectTransform>();
  // The anchor is the panel's lower right corner, (1040, 960). The offset puts the badge's centre
  // at (990, 1020), so its own corner is half its size lower and to the left, at (940, 1000).
  badgeRect.Place({1.0f, 0.0f}, {-50.0f, 60.0f}, {100.0f, 40.0f});

  ExpectRect(panelRect.CanvasRect(), 40, 960, 1000, 860);
  ExpectRect(badgeRect.CanvasRect(), 40 + 1000 - 100, 960 + 40, 100, 40);
  // The same rectangle at scale 0.5; y is not flipped on the way to the screen.
  ExpectRect(badgeRect.ScreenRect(), 470, 500, 50, 20);

  // Pages are hidden by moving both corners 5000 left.
  panelRect.SetOffsets({-5000.0f, 0.0f}, {-5000.0f, 0.0f});
  // Moving both corners by the same amount shifts the panel without changing its size, 1080 x 960.
  ExpectRect(panelRect.CanvasRect(), -5000, 960, 1080, 960);
}

// A canvas at 540 x 960 (scale 0.5) with a page; helpers build widgets on it in reference pixels.
class UiDispatch : public ::testing::Test {
 protected:
  UiDispatch() : ui(engine.AddSubsystem<UiSystem>()) {
    GameObject& canvasObject = engine.scene().CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvas = &canvasObject.transform();
    page = &NewRect("Page_Home", canvas, {540, 960}, {1080, 1920});
  }

  // Anchored at the parent's lower left corner, so the centre is measured from there and not from
  // the canvas. For children of the full-screen page the two are the same.
  GameObject& NewRect(const std::string& name, engine::Transform* parent, Vector2 centre, Vector2 size) {
    GameObject& go = engine.scene().CreateObject(name, parent);
    go.AddComponent<RectTransform>().Place({0.0f, 0.0f}, centre, size);
    return go;
  }
  // The image gives the button something the pointer can hit. Each click adds the button's name to
  // clicks, so tests can check both which buttons ran and in what order.
  Button& NewButton(const std::string& name, Vector2 centre, Vector2 size = {200, 200},
                    engine::Transform* parent = nullptr) {
    GameObject& go = NewRect(name, parent ? parent : &page->transform(), centre, size);
    go.AddComponent<Image>();
    Button& b = go.AddComponent<Button>();
    b.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  // Screen pixels of a reference point.
  static Vector2 Screen(Vector2 reference) { return reference * 0.5f; }
  void Tap(Vector2 reference) {
    ui.PointerDown(Screen(reference));
    ui.PointerUp(Screen(reference));
  }

  // Must stay above ui, whose initialiser already uses the engine; members are built in the order
  // they are declared.
  Engine engine;
  UiSystem& ui;
  engine::Transform* canvas = nullptr;
  GameObject* page = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(UiDispatch, OverlappingButtonsClickOnlyTheTopmost) {
  NewButton("Below", {500, 500});
  // Below covers 400 to 600 on both axes and Above 500 to 700, so 550 lies in both and 450 in
  // Below only. Later siblings are on top.
  Button& above = NewButton("Above", {600, 600});
  EXPECT_EQ(ui.HitTest(Screen({550, 550})), &above.gameObject());
  Tap({550, 550});
  Tap({450, 450});  // only the lower one is there
  EXPECT_EQ(clicks, (std::vector<std::string>{"Above", "Below"}));
}

TEST_F(UiDispatch, LaterCanvasSortingOrderIsOnTop) {
  GameObject& overlayObject = engine.scene().CreateObject("Overlay");
  overlayObject.AddComponent<Canvas>().sortingOrder = -1;  // created later but sorted below
  NewButton("Low", {500, 500}, {200, 200}, &overlayObject.transform());
  NewButton("High", {500, 500});
  Tap({500, 500});
  EXPECT_EQ(clicks, std::vector<std::string>{"High"});
}

// A button that is not interactable still takes the press: it runs its refusal listeners, and the
// one underneath gets nothing.
TEST_F(UiDispatch, NonInteractableButtonRefusesTheClickAndKeepsThePress) {
  NewButton("Below", {500, 500});
  Button& top = NewButton("Top", {500, 500});
  int refused = 0;
  top.AddRefusalListener([&refused] { ++refused; });
  top.interactable = false;
  Tap({500, 500});
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(refused, 1);
  // True means that the button was reached, not that its click listeners ran.
  EXPECT_TRUE(ui.ClickButton("Top"));  // reached, and refused
  EXPECT_EQ(refused, 2);
  top.interactable = true;
  EXPECT_TRUE(ui.ClickButton("Top"));
  EXPECT_EQ(clicks, std::vector<std::string>{"Top"});
  EXPECT_EQ(refused, 2);
}

TEST_F(UiDispatch, ClickNeedsPressAndReleaseOnTheSameButton) {
  Button& a = NewButton("A", {300, 300});
  NewButton("B", {800, 300});
  ui.PointerDown(Screen({300, 300}));
  EXPECT_TRUE(a.Pressed());
  ui.PointerUp(Screen({300, 900}));  // released outside
  EXPECT_FALSE(a.Pressed());
  ui.PointerDown(Screen({300, 300}));
  ui.PointerUp(Screen({800, 300}));  // released over another button
  ui.PointerDown(Screen({300, 900}));
  ui.PointerUp(Screen({300, 300}));  // pressed outside
  EXPECT_TRUE(clicks.empty());
  ui.PointerDown(Screen({300, 300}));
  // A covers 200 to 400 on both axes, so (350, 250) is still inside it.
  ui.PointerUp(Screen({350, 250}));  // moved but still over it
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(UiDispatch, ButtonOnAHiddenPageNeverClicks) {
  GameObject& other = NewRect("Page_Other", canvas, {540, 960}, {1080, 1920});
  NewButton("Play", {540, 960}, {400, 200}, &other.transform());
  // Hidden the way pages are: inactive and moved out of view.
  other.SetActive(false);
  // The pointer stays valid while the page is inactive, so the same rectangle is moved back
  // further down.
  auto& rect = *other.GetComponent<RectTransform>();
  rect.SetOffsets({-5000, 0}, {-5000, 0});
  Tap({540, 960});
  EXPECT_FALSE(ui.ClickButton("Play"));
  // A button can be named alone or by its full path from the canvas, and both forms obey the same
  // checks.
  EXPECT_FALSE(ui.ClickButton("Canvas/Page_Other/Play"));
  EXPECT_EQ(ui.HitTest(Screen({540, 960})), nullptr);
  // Moved away but still active: off screen, so not clickable by name either.
  other.SetActive(true);
  EXPECT_FALSE(ui.ClickButton("Play"));
  rect.SetOffsets({0, 0}, {0, 0});
  EXPECT_TRUE(ui.ClickButton("Canvas/Page_Other/Play"));
  // Deactivated between press and release.
  ui.PointerDown(Screen({540, 960}));
  other.SetActive(false);
  // The press began on a button that is no longer active at the release, so no second click is
  // recorded.
  ui.PointerUp(Screen({540, 960}));
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

TEST_F(UiDispatch, DisabledOrMissingButtonsAreNotClickable) {
  Button& b = NewButton("Off", {500, 500});
  b.SetEnabled(false);
  EXPECT_FALSE(ui.ClickButton("Off"));
  EXPECT_FALSE(ui.ClickButton("Nothing"));
  EXPECT_FALSE(ui.ClickButton("Canvas/Page_Home/Nothing"));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(UiDispatch, WhatBlocksThePointer) {
  Button& below = NewButton("Below", {500, 500});
  GameObject& label = NewRect("Label", &page->transform(), {500, 500}, {300, 300});
  Text& text = label.AddComponent<Text>("Score");
  GameObject& frame = NewRect("Frame", &page->transform(), {500, 500}, {300, 300});
  Image& image = frame.AddComponent<Image>();
  image.raycastTarget = false;
  // Labels and non-target images let the press through.
  EXPECT_EQ(ui.HitTest(Screen({500, 500})), &below.gameObject());
  image.raycastTarget = true;
  // The frame is a later sibling with no button on it or above it, so it swallows the press and
  // nobody is clicked.
  EXPECT_EQ(ui.HitTest(Screen({500, 500})), &frame);
  Tap({500, 500});
  image.raycastTarget = false;
  text.raycastTarget = true;
  EXPECT_EQ(ui.HitTest(Screen({500, 500})), &label);
  // Clicking by name respects whatever covers the button, just as a real tap at its place would.
  EXPECT_FALSE(ui.ClickButton("Below"));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(UiDispatch, PressOnAChildImageGoesToTheButtonAbove) {
  Button& b = NewButton("WithIcon", {500, 500});
  // Placed from the button's own corner at (400, 400), so its centre is at (500, 500), the middle
  // of the button.
  GameObject& icon = NewRect("Icon", &b.transform(), {100, 100}, {80, 80});
  icon.AddComponent<Image>();
  // The hit test names the icon itself; the tap then goes up through its parents to the button.
  EXPECT_EQ(ui.HitTest(Screen({500, 500})), &icon);
  Tap({500, 500});
  EXPECT_EQ(clicks, std::vector<std::string>{"WithIcon"});
}

TEST_F(UiDispatch, PointerAreaGetsThePressAndTheNextReleaseAnywhere) {
  GameObject& field = NewRect("PlayArea", &page->transform(), {540, 800}, {1080, 1600});
  auto& area = field.AddComponent<PointerArea>();
  std::vector<std::string> events;
  area.onPointerDown.push_back([&] { events.push_back("down"); });
  area.onPointerUp.push_back([&] { events.push_back("moved"); });
  // Two release listeners are added to show that they run in the order they were added.
  area.onPointerUp.push_back([&] { events.push_back("up"); });
  NewButton("Pause", {1000, 1500}, {100, 100});

  ui.PointerDown(Screen({540, 800}));
  // The area ends at y = 1600, so this release is outside it, and the area that took the press
  // still hears of it.
  ui.PointerUp(Screen({540, 1850}));  // released above the area
  ui.PointerUp(Screen({540, 800}));   // a release without a press
  ui.PointerDown(Screen({540, 1850}));
  ui.PointerUp(Screen({540, 800}));  // pressed outside it
  Tap({1000, 1500});                 // the button above it takes the press
  EXPECT_EQ(events, (std::vector<std::string>{"down", "moved", "up"}));
  EXPECT_EQ(clicks, std::vector<std::string>{"Pause"});

  // Inactive areas receive nothing, not even the release of an earlier press.
  ui.PointerDown(Screen({540, 800}));
  field.SetActive(false);
  ui.PointerUp(Screen({540, 800}));
  ui.PointerDown(Screen({540, 800}));
  // The fourth event is the press made before the area was switched off; neither the release nor
  // the next press adds to it.
  EXPECT_EQ(events.size(), 4u);
}

// Buttons smaller than a finger (here 20 screen pixels, 40 reference) are reached a little beyond their
// edges, up to a touch area of kMinTouchTarget; between two, the nearer takes the press.
TEST_F(UiDispatch, SmallButtonsTakePressesNearbyOnEmptySpaceAndThePlayArea) {
  ASSERT_EQ(UiSystem::kMinTouchTarget, 44.0f);  // 88 reference pixels at this screen's scale
  GameObject& field = NewRect("PlayArea", &page->transform(), {540, 300}, {1080, 600});
  int fieldPresses = 0;
  field.AddComponent<PointerArea>().onPointerDown.push_back([&] { ++fieldPresses; });
  Button& lower = NewButton("Lower", {300, 700}, {40, 40});
  NewButton("Upper", {300, 790}, {40, 40});
  NewButton("OnField", {800, 300}, {40, 40});
  const auto touch = UiSystem::TouchRect(lower);
  EXPECT_FLOAT_EQ(touch.h, 44.0f);
  EXPECT_FLOAT_EQ(touch.Center().y, 350.0f);
  engine.SetPixelsPerPoint(1.5f);  // a denser screen: a finger covers more of its pixels
  EXPECT_FLOAT_EQ(UiSystem::TouchRect(lower).h, 66.0f);
  engine.SetPixelsPerPoint(1.0f);
  struct Case {
    Vector2 at;
    const char* clicked;  // nullptr: no button
  };
  const Case cases[] = {
      {{300, 730}, "Lower"},    // 10 outside Lower, 40 outside Upper
      {{300, 750}, "Upper"},    // 30 outside Lower, 20 outside Upper
      {{300, 656}, "Lower"},    // on the edge of its touch area (88 reference pixels about its centre)
      {{300, 654}, nullptr},    // just beyond it
      {{343, 700}, "Lower"},    // beside it too
      {{800, 340}, "OnField"},  // a press on the play area near a button
      {{800, 400}, nullptr},    // and one farther off
  };
  for (const Case& c : cases) {
    clicks.clear();
    Tap(c.at);
    EXPECT_EQ(clicks, c.clicked ? std::vector<std::string>{c.clicked} : std::vector<std::string>{})
        << c.at.x << ", " << c.at.y;
  }
  EXPECT_EQ(fieldPresses, 1);
  // A widget that swallows presses keeps them, however near a button.
  GameObject& panel = NewRect("Panel", &page->transform(), {300, 735}, {100, 20});
  panel.AddComponent<Image>();
  clicks.clear();
  Tap({300, 735});
  EXPECT_TRUE(clicks.empty());
}

}  // namespace

namespace {

// A notice over the pages: the newest message posted (from any thread, before the scene too) shows for a
// few seconds of real time, and what one scene has shown does not come back in the next.
// Moving the focus right from a button: the nearest in its row first; failing that, the cheapest within
// 45 degrees of the direction (the distance along it plus half the distance beside it); nothing behind.
struct FocusMove {
  const char* name;
  std::vector<std::pair<const char*, Vector2>> others;  // reference pixels, the one moved from at (300, 960)
  const char* expected;                                 // or nullptr: the focus stays
};

void PrintTo(const FocusMove& c, std::ostream* os) { *os << c.name; }

class FocusCone : public UiDispatch, public ::testing::WithParamInterface<FocusMove> {};

TEST_P(FocusCone, TheRowFirstThenTheCheapestWithin45Degrees) {
  const FocusMove c = GetParam();
  NewButton("From", {300, 960}, {100, 100}).firstFocus = true;
  for (const auto& [name, at] : c.others) NewButton(name, at, {100, 100});
  engine::FocusNavigator& focus = ui.Focus();
  ASSERT_EQ(focus.Current()->gameObject().Name(), "From");
  focus.Move(engine::FocusNavigator::Direction::Right);
  EXPECT_EQ(focus.Current()->gameObject().Name(), c.expected ? c.expected : "From");
}

INSTANTIATE_TEST_SUITE_P(
    Right, FocusCone,
    ::testing::Values(FocusMove{"RowBeforeANearerDiagonal", {{"Diagonal", {450, 1100}}, {"Row", {900, 1000}}}, "Row"},
                      FocusMove{"OnTheConesEdge", {{"Edge", {600, 1260}}}, "Edge"},
                      FocusMove{"JustOutsideTheCone", {{"Outside", {600, 1261}}, {"Behind", {100, 960}}}, nullptr},
                      FocusMove{"HalfTheDistanceBeside", {{"Far", {750, 1060}}, {"Beside", {600, 1240}}}, "Beside"},
                      FocusMove{"BesideEitherWay", {{"Below", {600, 700}}, {"Above", {600, 1200}}}, "Above"}),
    [](const auto& info) { return std::string(info.param.name); });

// A notice over the pages: the newest message posted (from any thread, before the scene too) shows for a
// few seconds of real time, and what one scene has shown does not come back in the next.
TEST(Notice, ShowsTheNewestMessageForAWhileAndOnlyOnce) {
  // Posted before any engine exists, so messages have to wait outside the scene. The second
  // replaces the first, which is not shown at all.
  engine::Notice::Post("older");
  engine::Notice::Post("Progress could not be saved");
  auto build = [](Engine& engine) {
    GameObject* panel = nullptr;
    Text* text = nullptr;
    engine.RegisterScene("S", [&](engine::Scene& s) {
      GameObject& holder = s.CreateObject("Notice");
      panel = &s.CreateObject("NoticePanel", &holder.transform());
      text = &panel->AddComponent<Text>();
      holder.AddComponent<engine::Notice>(panel, text);
    });
    engine.LoadScene("S");
    // Copied after LoadScene, which runs the builder before it returns; until then both pointers
    // are null.
    return std::pair{panel, text};
  };
  Engine engine({true, 1, 540, 960});
  auto [panel, text] = build(engine);
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(text->GetText(), "Progress could not be saved");
  engine.time().timeScale = 0.0f;  // real time, whatever the game's speed
  // Six seconds at 60 frames a second leave the panel up, and two more take it down, so the
  // showing time lies between about six and eight seconds.
  for (int i = 0; i < 60 * 6; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(panel->ActiveSelf());
  for (int i = 0; i < 60 * 2; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(panel->ActiveSelf());

  Engine next({true, 1, 540, 960});
  auto [nextPanel, nextText] = build(next);
  next.Frame(1.0f / 60.0f);
  // The message shown by the first engine must count as used up, although both engines read the
  // same posted message.
  EXPECT_FALSE(nextPanel->ActiveSelf());
  engine::Notice::Post("again");
  next.Frame(1.0f / 60.0f);
  EXPECT_TRUE(nextPanel->ActiveSelf());
  EXPECT_EQ(nextText->GetText(), "again");
}

}  // namespace
