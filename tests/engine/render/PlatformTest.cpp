/*
 * Pushes synthetic SDL events into the queue and checks what the input system, the focus ring and
 * the window state make of them. The fixture builds an engine and a platform on top of it for each
 * test. Nothing pushed is seen until the queue is pumped, so the tests push, step one frame, then
 * assert.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/render/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "scene/FullscreenSwitch.h"

using engine::Engine;
using engine::GameObject;
using engine::InputSystem;
using engine::Platform;
using engine::Vector2;

namespace {

// A real window on SDL's dummy video driver: events pushed into SDL's queue go through the platform as
// they would from a desktop.
class WindowEvents : public ::testing::Test {
 protected:
  // SDL reads the driver variable when video starts, so it is set before the platform exists. The
  // platform takes the engine by reference, so the engine comes first.
  WindowEvents() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine.emplace(engine::EngineOptions{false, 1, 540, 960});
    engine::PlatformOptions options;
    options.headless = false;
    options.mute = true;
    options.fitToDisplay = false;  // the dummy display is smaller than the 540 x 960 window
    platform.emplace(*engine, options);
  }
  ~WindowEvents() override {
    platform.reset();
    engine.reset();
    ::unsetenv("SDL_VIDEODRIVER");
  }
  // SDL copies the event, so callers may change and push the same one again. A result of 1 means
  // queued; 0 means filtered out.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
  // x and y are SDL's, counted from the top left, unlike the positions the tests expect back.
  static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  static void Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    Push(e);
  }
  // Pumping comes before the frame so that the frame sees the new events. The assertion fails once
  // the platform reports a quit.
  void Step() {
    ASSERT_TRUE(platform->PumpEvents());
    engine->Frame(1.0f / 60.0f);
  }
  InputSystem& Input() { return *engine->GetSubsystem<InputSystem>(); }

  // Optional, so that construction can wait until the constructor has set the environment.
  std::optional<Engine> engine;
  std::optional<Platform> platform;
};

TEST_F(WindowEvents, TheMouseIsThePointerInPixelsFromTheBottomLeft) {
  ASSERT_TRUE(platform->Windowed());
  EXPECT_EQ(engine->ScreenWidth(), 540);
  EXPECT_EQ(engine->ScreenHeight(), 960);
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
  Step();
  EXPECT_TRUE(Input().WentDown());
  // The height flips y: 960 - 200 = 760.
  EXPECT_EQ(Input().MousePosition(), (Vector2{100, 760}));
  Mouse(SDL_MOUSEBUTTONUP, 300, 900);
  Step();
  EXPECT_TRUE(Input().CameUp());
  EXPECT_EQ(Input().MousePosition(), (Vector2{300, 60}));
  // Touches also arrive as mouse events; only their finger events count.
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
  Step();
  EXPECT_FALSE(Input().WentDown());
}

TEST_F(WindowEvents, TheFirstFingerIsThePointer) {
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 7;
  // Finger positions are fractions of the window: 0.5 * 540 = 270 across, and (1 - 0.25) * 960 =
  // 720 up from the bottom.
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  Push(e);
  e.tfinger.fingerId = 8;  // a second finger is ignored
  e.tfinger.x = 0.9f;
  Push(e);
  Step();
  EXPECT_TRUE(Input().WentDown());
  EXPECT_EQ(Input().MousePosition(), (Vector2{270, 720}));
  // The event still carries finger 8, so lifting it must not release the pointer that finger 7
  // holds.
  e.type = SDL_FINGERUP;
  Push(e);
  Step();
  EXPECT_FALSE(Input().CameUp());
  e.tfinger.fingerId = 7;
  e.tfinger.x = 0.5f;
  Push(e);
  Step();
  EXPECT_TRUE(Input().CameUp());
}

TEST_F(WindowEvents, KeysArriveByNameAsTheyGoDownAndUp) {
  Key(SDL_KEYDOWN, SDLK_SPACE);
  Key(SDL_KEYDOWN, SDLK_m);
  Step();
  EXPECT_TRUE(Input().KeyWentDown("Space"));
  EXPECT_TRUE(Input().KeyWentDown("M"));
  EXPECT_TRUE(Input().KeyHeld("Space"));
  // Without a play field on screen, Space is no finger.
  EXPECT_FALSE(Input().WentDown());
  // Built by hand because Key leaves the repeat flag at zero. A repeat keeps the key held but is
  // no new press.
  SDL_Event repeat{};
  repeat.type = SDL_KEYDOWN;
  repeat.key.keysym.sym = SDLK_SPACE;
  repeat.key.repeat = 1;
  Push(repeat);
  Step();
  EXPECT_FALSE(Input().KeyWentDown("Space"));
  EXPECT_TRUE(Input().KeyHeld("Space"));
  Key(SDL_KEYUP, SDLK_SPACE);
  Step();
  EXPECT_FALSE(Input().KeyHeld("Space"));
  EXPECT_TRUE(Input().KeyHeld("M"));
}

// A window opening under the mouse reports where it is; only a move after that hides the focus ring.
TEST_F(WindowEvents, TheMousesFirstReportLeavesTheFocusRingAndAMoveHidesIt) {
  const engine::FocusNavigator& focus = engine->GetSubsystem<engine::UiSystem>()->Focus();
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 40;
  move.motion.y = 60;
  Push(move);
  Step();
  EXPECT_EQ(Input().MousePosition(), (Vector2{40, 900}));
  EXPECT_TRUE(focus.RingShown());
  // One pixel of travel is enough to count as a move.
  move.motion.x = 41;
  Push(move);
  Step();
  EXPECT_FALSE(focus.RingShown());
}

TEST_F(WindowEvents, FocusLossIsReportedAndClosingEndsTheLoop) {
  int lost = 0;
  platform->onFocusLost = [&lost] { ++lost; };
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(e);
  Step();
  EXPECT_EQ(lost, 1);
  e.type = SDL_QUIT;
  Push(e);
  // Pumped directly, since Step asserts that the loop goes on.
  EXPECT_FALSE(platform->PumpEvents());
}

}  // namespace

// The settings page's full-screen button: its caption says what the window is, whatever changed it.
namespace {

TEST_F(WindowEvents, TheFullscreenSwitchTogglesTheWindowAndItsCaptionFollowsF11Too) {
  engine->RegisterScene("Settings", [](engine::Scene& s) {
    GameObject& button = s.CreateObject("btn_Fullscreen");
    button.AddComponent<engine::Button>();
    // The caption is a child of the button, which is how GetComponentInChildren finds it from
    // there below.
    GameObject& caption = s.CreateObject("Caption", &button.transform());
    button.AddComponent<scene::FullscreenSwitch>(&caption.AddComponent<engine::Text>());
  });
  engine->LoadScene("Settings");
  GameObject& button = *engine->scene().Find("btn_Fullscreen");
  auto& click = *button.GetComponent<engine::Button>();
  const auto& text = *button.GetComponentInChildren<engine::Text>();
  Step();
  EXPECT_EQ(text.GetText(), scene::FullscreenSwitch::kOff);
  click.Click();
  Step();
  EXPECT_TRUE(platform->Fullscreen());
  EXPECT_EQ(text.GetText(), scene::FullscreenSwitch::kOn);
  // Both halves of the key press land in one step and must toggle once; toggling on the release as
  // well would leave the window full-screen.
  Key(SDL_KEYDOWN, SDLK_F11);
  Key(SDL_KEYUP, SDLK_F11);
  Step();
  EXPECT_FALSE(platform->Fullscreen());
  EXPECT_EQ(text.GetText(), scene::FullscreenSwitch::kOff);
}

}  // namespace
