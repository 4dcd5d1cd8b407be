// Keys and pad buttons on a small scene: a menu page of buttons and a play page with a play field.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/input/DeviceControls.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using engine::Button;
using engine::GameObject;
using engine::InputSystem;
using engine::Vector2;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// 540 x 960 screen, canvas at half scale. The menu, in reference pixels from the centre:
//            Top (0, 400)
//   Left (-250, 0)   Right (250, 0)
//          Bottom (0, -400), a cancel shortcut
// The play page: a play field over the whole screen and a pause button in the top right corner.
class Controls : public ::testing::Test {
 protected:
  Controls() : input(engine.AddSubsystem<InputSystem>()) {
    engine.AddSubsystem<engine::UiSystem>();
    GameObject& canvas = engine.scene().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>().Stretch();
    menu = &Page(canvas, "Menu");
    AddButton(*menu, "Top", {0, 400});
    AddButton(*menu, "Left", {-250, 0});
    AddButton(*menu, "Right", {250, 0}).firstFocus = true;
    AddButton(*menu, "Bottom", {0, -400}).cancelShortcut = true;
    play = &Page(canvas, "Play");
    GameObject& field = engine.scene().CreateObject("Field", &play->transform());
    field.AddComponent<engine::RectTransform>().Stretch();
    auto& area = field.AddComponent<engine::PointerArea>();
    area.onPointerDown.push_back([this] { fingerLog.push_back("down " + Where()); });
    area.onPointerUp.push_back([this] { fingerLog.push_back("up " + Where()); });
    Button& pause = AddButton(*play, "Pause", {400, 800});
    pause.cancelShortcut = true;
    pause.pauseShortcut = true;
    Show(menu);
  }

  GameObject& Page(GameObject& canvas, const std::string& name) {
    GameObject& page = engine.scene().CreateObject(name, &canvas.transform());
    page.AddComponent<engine::RectTransform>().Stretch();
    return page;
  }
  Button& AddButton(GameObject& page, const std::string& name, Vector2 at) {
    GameObject& go = engine.scene().CreateObject(name, &page.transform());
    go.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, at, {300, 150});
    go.AddComponent<engine::Image>();
    Button& b = go.AddComponent<Button>();
    b.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  void Show(GameObject* page) {
    menu->SetActive(page == menu);
    play->SetActive(page == play);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }
  void Key(const std::string& name) {
    input.Key(name);
    Step();
  }
  std::string Focused() {
    const Button* b = Ui().Focus().Current();
    return b ? b->gameObject().Name() : "none";
  }
  std::string Where() const {
    const Vector2 p = input.MousePosition();
    return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y));
  }
  // The pull's tilt from straight down, read back from the pointer as a slingshot would.
  float PointerTilt() const {
    const Vector2 p = input.MousePosition();
    return std::atan2(kPress.x - p.x, kPress.y - p.y) * engine::Mathf::Rad2Deg;
  }
  engine::UiSystem& Ui() { return *engine.GetSubsystem<engine::UiSystem>(); }

  static constexpr Vector2 kPress{270, 480};  // the field's middle
  engine::Engine engine;
  InputSystem& input;
  GameObject* menu = nullptr;
  GameObject* play = nullptr;
  std::vector<std::string> clicks;
  std::vector<std::string> fingerLog;
};

TEST_F(Controls, SpaceHoldsTheFingerAtThePressPointAndLettingGoReleasesItWhereItAims) {
  Show(play);
  input.KeyDown("Space");
  Step();
  EXPECT_EQ(fingerLog, (std::vector<std::string>{"down 270,480"}));
  EXPECT_TRUE(input.Held());
  input.KeyDown("DownArrow");
  Step();
  EXPECT_EQ(Where(), "270,330") << "Down pulls straight down, the field's pull length (150) away";
  input.KeyUp("Space");
  Step();
  EXPECT_EQ(fingerLog, (std::vector<std::string>{"down 270,480", "up 270,330"}));
  EXPECT_FALSE(input.Held());
  // A tap in one frame goes down and up at the press point: a straight jump.
  fingerLog.clear();
  Key("Return");
  EXPECT_EQ(fingerLog, (std::vector<std::string>{"down 270,480", "up 270,480"}));
  EXPECT_TRUE(clicks.empty()) << "on the field the keys are the finger, not the pause button";
}

// The tilt grows at the full tilt per half second while Right (or D, or the d-pad) is held, shrinks as
// fast under Left, and stays from straight down to the full tilt.
TEST_F(Controls, TiltKeysSwingThePullToTheFullTiltInHalfASecond) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> holds;  // key, frames held
    float tilt;
  };
  const Case cases[] = {
      {"three frames", {{"RightArrow", 3}}, 5.0f},  // the first strength a slide has, 0.1 of the full tilt
      {"a quarter second", {{"RightArrow", 15}}, 25.0f},
      {"half a second", {{"D", 30}}, 50.0f},
      {"past the full tilt", {{"RightArrow", 50}}, 50.0f},
      {"and back", {{"RightArrow", 30}, {"LeftArrow", 12}}, 30.0f},
      {"back past straight", {{"RightArrow", 6}, {"A", 20}}, 0.0f},
  };
  Show(play);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    input.KeyDown("Space");
    for (const auto& [key, frames] : c.holds) {
      input.KeyDown(key);
      Step(frames);
      input.KeyUp(key);
    }
    Step();
    EXPECT_NEAR(input.Controls().Tilt(), c.tilt, 0.01f);
    EXPECT_NEAR(PointerTilt(), c.tilt, 0.01f);
    const Vector2 p = input.MousePosition();
    EXPECT_NEAR(std::hypot(p.x - kPress.x, p.y - kPress.y), 150.0f, 0.01f);
    input.KeyUp("Space");
    Step();
    EXPECT_FALSE(input.Held());
  }
}

TEST_F(Controls, ThePadsAButtonAndStickAimTheSameWay) {
  Show(play);
  input.PadButton("a", true);
  input.PadAxis("leftx", 0.625f);  // halfway past the dead zone: half the keys' rate
  Step(12);
  EXPECT_NEAR(input.Controls().Tilt(), 10.0f, 0.01f);
  input.PadAxis("leftx", 0.2f);  // inside the dead zone
  Step(10);
  EXPECT_NEAR(input.Controls().Tilt(), 10.0f, 0.01f);
  input.PadAxis("leftx", 0.4f);
  input.PadAxis("lefty", 0.7f);  // leaning down and right still aims: no straight pull
  Step();
  EXPECT_GT(input.Controls().Tilt(), 10.0f);
  input.PadAxis("leftx", 0.0f);
  input.PadAxis("lefty", 0.0f);
  Step();
  input.PadAxis("lefty", 0.9f);  // pushed down: straight down, like the Down key
  Step();
  EXPECT_EQ(Where(), "270,330");
  input.PadButton("dpright", true);
  Step(6);
  EXPECT_NEAR(input.Controls().Tilt(), 10.0f, 0.01f);
  input.PadButton("a", false);
  Step();
  ASSERT_EQ(fingerLog.size(), 2u);
  EXPECT_EQ(fingerLog[1].rfind("up ", 0), 0u);
  EXPECT_FALSE(input.Held());
}

TEST_F(Controls, TheFingerStaysDownWhileAnyOfItsKeysIsHeldAndNeverFightsTheMouse) {
  Show(play);
  input.KeyDown("Space");
  input.PadButton("a", true);
  Step();
  input.KeyUp("Space");
  Step();
  EXPECT_TRUE(input.Held());
  input.PadButton("a", false);
  Step();
  EXPECT_FALSE(input.Held());
  EXPECT_EQ(fingerLog.size(), 2u);

  // While the mouse holds the finger, Space adds nothing, and letting go of Space releases nothing.
  input.PointerDown({100, 100});
  Step();
  input.KeyDown("Space");
  input.KeyDown("RightArrow");
  Step(10);
  input.KeyUp("Space");
  Step();
  EXPECT_TRUE(input.Held());
  EXPECT_EQ(Where(), "100,100");
  input.PointerUp({100, 100});
  Step();
  EXPECT_EQ(fingerLog, (std::vector<std::string>{"down 270,480", "up 270,480", "down 100,100", "up 100,100"}));
}

TEST_F(Controls, ArrowsMoveTheFocusToTheNearestButtonThatWay) {
  EXPECT_EQ(Focused(), "Right") << "the page's first-focus button";
  struct Move {
    const char* key;
    const char* to;
  };
  const Move moves[] = {{"LeftArrow", "Left"}, {"LeftArrow", "Left"},   {"UpArrow", "Top"},  {"RightArrow", "Top"},
                        {"DownArrow", "Left"}, {"DownArrow", "Bottom"}, {"UpArrow", "Left"}, {"RightArrow", "Right"}};
  for (const Move& m : moves) {
    Key(m.key);
    EXPECT_EQ(Focused(), m.to) << m.key;
  }
  EXPECT_TRUE(clicks.empty());
}

TEST_F(Controls, TabCyclesInPageOrderAndTheFocusedButtonIsPressed) {
  const std::vector<std::string> forwards{"Bottom", "Top", "Left", "Right", "Bottom"};
  for (const std::string& to : forwards) {
    Key("Tab");
    EXPECT_EQ(Focused(), to);
  }
  input.KeyDown("LeftShift");
  Key("Tab");
  EXPECT_EQ(Focused(), "Right");
  input.KeyUp("LeftShift");
  Key("Return");
  Key("Space");
  input.PadButton("a", true);
  input.PadButton("a", false);
  Step();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Right", "Right", "Right"}));
  EXPECT_FALSE(input.WentDown()) << "a key press of a button is no pointer press";
}

TEST_F(Controls, ThePointerHidesTheRingAndTheNextKeyOnlyShowsIt) {
  EXPECT_TRUE(Ui().Focus().RingShown());
  input.PointerMove({10, 10});
  Step();
  EXPECT_EQ(Ui().Focus().RingTarget(), nullptr);
  Key("Return");
  EXPECT_TRUE(clicks.empty());
  ASSERT_NE(Ui().Focus().RingTarget(), nullptr);
  EXPECT_EQ(Ui().Focus().RingTarget()->gameObject().Name(), "Right");
  Key("LeftArrow");
  EXPECT_EQ(Focused(), "Left");
  // A click by name is a finger's press and release: the ring gives way to it too.
  input.Click("Top");
  Step();
  EXPECT_EQ(Ui().Focus().RingTarget(), nullptr);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Top"}));
}

TEST_F(Controls, CoveredButtonsTakeNoFocusAndOnesThatCannotBeUsedRefuseThePress) {
  // An opaque panel covers Top; Right cannot be used, yet a press reaches it, as the mouse's would.
  Button& right = *engine.scene().Find("Right")->GetComponent<Button>();
  right.interactable = false;
  int refusals = 0;
  right.AddRefusalListener([&refusals] { ++refusals; });
  GameObject& panel = engine.scene().CreateObject("Panel", &menu->transform());
  panel.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0, 400}, {500, 300});
  panel.AddComponent<engine::Image>();
  Step();
  EXPECT_EQ(Focused(), "Right");
  Key("Return");
  EXPECT_EQ(refusals, 1);
  EXPECT_TRUE(clicks.empty());
  for (const char* to : {"Bottom", "Left", "Right"}) {
    Key("Tab");
    EXPECT_EQ(Focused(), to) << "Top is out of reach";
  }
  Key("UpArrow");
  EXPECT_EQ(Focused(), "Right");
  // The focus leaves a page that goes away; on the play field there is none.
  Show(play);
  Step();
  EXPECT_EQ(Focused(), "none");
  EXPECT_EQ(Ui().Focus().RingTarget(), nullptr);
  Show(menu);
  Step();
  EXPECT_EQ(Focused(), "Right");
}

TEST_F(Controls, EscapeAndThePadsBAndStartPressTheirShortcutsWhereverTheFocusIs) {
  Key("Escape");
  input.PadButton("b", true);
  Step();
  input.PadButton("start", true);  // no pause shortcut on the menu
  Step();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Bottom", "Bottom"}));
  EXPECT_EQ(Focused(), "Right");
  clicks.clear();
  Show(play);
  input.PadButton("start", false);
  input.PadButton("start", true);
  Step();
  Key("Escape");
  EXPECT_EQ(clicks, (std::vector<std::string>{"Pause", "Pause"}));
}

TEST_F(Controls, TheStickStepsTheFocusOncePerLean) {
  input.PadAxis("leftx", -0.6f);
  Step();
  EXPECT_EQ(Focused(), "Left");
  input.PadAxis("lefty", -0.9f);  // still leaning: no step until it comes back
  Step();
  EXPECT_EQ(Focused(), "Left");
  input.PadAxis("leftx", 0.1f);
  input.PadAxis("lefty", 0.1f);
  Step();
  input.PadAxis("lefty", -0.7f);
  Step();
  EXPECT_EQ(Focused(), "Top");
  input.PadButton("dpdown", true);
  Step();
  EXPECT_EQ(Focused(), "Left");
}

}  // namespace
