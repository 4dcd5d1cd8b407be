// The real scene in a window on SDL's dummy video driver, played with a virtual game controller: its
// buttons and stick go through SDL's game controller events as a plugged-in pad's would.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "PlayDriver.h"
#include "engine/loop/Time.h"
#include "game/core/GameSettings.h"
#include "game/play/Gameplay.h"

namespace {

class PlayGamepad : public testing_support::PlayDriver {
 protected:
  void TearDown() override {
    Unplug();
    PlayDriver::TearDown();
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
  }
  // A small window keeps the software drawing of each frame cheap. The dummy driver's window never has
  // the keyboard focus, without which SDL holds pad events back.
  // The second stage a full slide from rest reaches (the fresh layout's takes a pump first).
  void BootInWindow() {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    BootInDummyWindow(270, 480);
    SetSecondStage(kSlideFromRestDx);
    Game().settings->isEnableInGameTutorial = false;
    Step();
  }
  void Plug() {
    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device_, 0) << SDL_GetError();
    Step();  // the pad arrives and the game opens it
    pad_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
    ASSERT_NE(pad_, nullptr) << "the game did not open the pad";
  }
  void Unplug() {
    if (device_ < 0) return;
    SDL_JoystickDetachVirtual(device_);
    device_ = -1;
    pad_ = nullptr;
    Step();
  }
  void Hold(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(pad_, button, down ? 1 : 0);
    Step();
  }
  void Press(SDL_GameControllerButton button) {
    Hold(button, true);
    Hold(button, false);
  }
  void Lean(float x) {
    SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767.0f));
    Step();
  }

  int device_ = -1;
  SDL_Joystick* pad_ = nullptr;
};

// From the home page: the upgrades page opened and left, a game started, a full slide landed in the
// next slingshot, paused and resumed, all with the pad.
TEST_F(PlayGamepad, APadAlonePlaysFromTheHomePage) {
  BootInWindow();
  Plug();
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(VisiblePage(), "Upgrades");
  Press(SDL_CONTROLLER_BUTTON_B);
  ASSERT_EQ(VisiblePage(), "Home");
  Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(VisiblePage(), "GamePlay");
  ASSERT_TRUE(StepUntil([&] { return Game().play->firstJumped && CanAct(); }, 600));
  Step(120);  // settled in the rubber

  Hold(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(Visible(Game().nme_GamePlayGuide));
  Lean(1.0f);
  Step(35);  // past the full tilt
  Lean(0.0f);
  Hold(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_TRUE(Game().play->moved);
  ASSERT_TRUE(StepUntil([&] { return Score() == 1; }, 300)) << "the full slide lands";

  Press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(VisiblePage(), "Pause");
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  Press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(VisiblePage(), "GamePlay");
  EXPECT_NEAR(engine::Time::TimeScale(), 1.21f, 1e-5f) << "the speed of the game after one landing";
  EXPECT_EQ(Score(), 1);
}

// A pad pulled out while it holds the finger lets go of it; a pad plugged in later plays on.
TEST_F(PlayGamepad, PadsComeAndGoWhileTheGameRuns) {
  BootInWindow();
  ASSERT_TRUE(Click("btn_HomePlay"));
  ASSERT_TRUE(StepUntil([&] { return Game().play->firstJumped && CanAct(); }, 600));
  Plug();
  Hold(SDL_CONTROLLER_BUTTON_A, true);
  ASSERT_TRUE(Input().Held());
  Unplug();
  EXPECT_FALSE(Input().Held());
  EXPECT_EQ(Game().play->jumpCount, 1) << "the release was a straight jump";
  Plug();
  Press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(VisiblePage(), "Pause");
}

}  // namespace
