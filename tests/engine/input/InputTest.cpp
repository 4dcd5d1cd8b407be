/*
 * Feeds pointer, key and named-click events into InputSystem and reads the result back through the
 * static Input functions. Events wait until the next engine.Frame, so pointer and key state is
 * checked after a Frame call, and it describes that one frame. The fixture adds a UiSystem and one
 * button whose listener counts clicks, which ties the pointer events to the UI. The key name test
 * uses a bare engine of its own.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using engine::Engine;
using engine::Input;
using engine::InputSystem;
using engine::Vector2;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class InputFrames : public ::testing::Test {
 protected:
  InputFrames() : input(engine.AddSubsystem<InputSystem>()) {
    engine.AddSubsystem<engine::UiSystem>();
    auto& scene = engine.scene();
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& button = scene.CreateObject("btn_Play", &canvas.transform());
    // At half scale the button covers 200 x 100 screen pixels around (270, 480), so a pointer at
    // (10, 10) is well off it.
    button.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {400, 200});
    button.AddComponent<engine::Image>();
    button.AddComponent<engine::Button>().AddListener([this] { ++clicks; });
  }

  Engine engine;
  InputSystem& input;
  int clicks = 0;
};

TEST_F(InputFrames, PointerStateLastsForTheFrameOfItsEvents) {
  input.PointerDown({10, 20});
  input.PointerMove({30, 40});
  engine.Frame(kFrame);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::MousePosition(), (Vector2{30, 40}));

  engine.Frame(kFrame);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  // A release, a press and a release within one frame: both edges are reported, the button ends up
  // not held, and the position is that of the last event.
  input.PointerUp({50, 60});
  input.PointerDown({70, 80});
  input.PointerUp({90, 100});
  engine.Frame(kFrame);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::MousePosition(), (Vector2{90, 100}));
}

TEST_F(InputFrames, PressesWhileDownAndReleasesWhileUpOnlyMoveThePointer) {
  input.PointerUp({1, 1});
  engine.Frame(kFrame);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  input.PointerDown({270, 480});  // the mouse on the button
  // A second press while the pointer is down starts no new press. The button keeps the one it got,
  // so the release over it still clicks.
  input.PointerDown({10, 10});    // then Space elsewhere
  engine.Frame(kFrame);
  EXPECT_EQ(Input::MousePosition(), (Vector2{10, 10}));
  input.PointerUp({270, 480});
  // The pointer is already up here, so this release must not click again.
  input.PointerUp({270, 480});
  engine.Frame(kFrame);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(clicks, 1);
  engine.Frame(kFrame);
  input.PointerUp({270, 480});
  engine.Frame(kFrame);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputFrames, KeysWentDownOnlyInTheirFrame) {
  input.Key("Space");
  input.Key("M");
  engine.Frame(kFrame);
  EXPECT_TRUE(Input::GetKeyDown("Space"));
  EXPECT_TRUE(Input::GetKeyDown("M"));
  EXPECT_FALSE(Input::GetKeyDown("Escape"));
  engine.Frame(kFrame);
  EXPECT_FALSE(Input::GetKeyDown("Space"));
}

// Names are case-sensitive and matched whole: one capital letter, F1 to F15 without a leading
// zero, Alpha with a single digit. GetKeyDown throws on a bad name instead of reporting the key as
// not pressed.
TEST(InputKeyNames, NamesThatAreNotKeyCodesThrow) {
  Engine engine;
  engine.AddSubsystem<InputSystem>();
  for (const char* good : {"Space", "Escape", "Return", "M", "A", "Z", "F1", "F11", "F15", "Alpha0", "Alpha9",
                           "Keypad5", "LeftArrow", "DownArrow"}) {
    EXPECT_TRUE(Input::IsKeyCodeName(good)) << good;
    EXPECT_NO_THROW(Input::GetKeyDown(good)) << good;
  }
  for (const char* bad : {"", "space", "m", "Foo", "F0", "F16", "F011", "AA", "Alpha", "Alpha10", "1"}) {
    EXPECT_FALSE(Input::IsKeyCodeName(bad)) << bad;
    EXPECT_THROW(Input::GetKeyDown(bad), std::invalid_argument) << bad;
  }
}

TEST_F(InputFrames, ClicksGoThroughTheUiAndReportTheirResult) {
  std::vector<bool> results;
  // A target is found by its bare name or by its path from the canvas. One that is not found
  // reports false, and the clicks around it still count.
  input.Click("btn_Play", [&](bool ok) { results.push_back(ok); });
  input.Click("Canvas/btn_Play", [&](bool ok) { results.push_back(ok); });
  input.Click("btn_Missing", [&](bool ok) { results.push_back(ok); });
  EXPECT_EQ(clicks, 0);  // nothing happens before the frame's input phase
  engine.Frame(kFrame);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(results, (std::vector<bool>{true, true, false}));
  // The pointer went down and up at the button's centre (the middle of the 540 x 960 screen).
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::MousePosition(), (Vector2{270, 480}));

  // A raw press and release at the centre clicks the same way.
  input.PointerDown({270, 480});
  input.PointerUp({270, 480});
  engine.Frame(kFrame);
  EXPECT_EQ(clicks, 3);
}

}  // namespace
