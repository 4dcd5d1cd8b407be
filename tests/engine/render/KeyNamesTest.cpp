/*
 * Checks the translation of SDL key codes into the key names the input accepts, first on chosen
 * keys and then over the whole range of codes.
 */
#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/KeyNames.h"

using engine::KeyNames;

namespace {

TEST(KeyNames, WindowKeysMapToKeyCodeNames) {
  EXPECT_EQ(KeyNames::FromSdl(SDLK_SPACE), "Space");
  EXPECT_EQ(KeyNames::FromSdl(SDLK_ESCAPE), "Escape");
  EXPECT_EQ(KeyNames::FromSdl(SDLK_m), "M");
  EXPECT_EQ(KeyNames::FromSdl(SDLK_F11), "F11");
  EXPECT_EQ(KeyNames::FromSdl(SDLK_F15), "F15");
  EXPECT_EQ(KeyNames::FromSdl(SDLK_1), "Alpha1");
  EXPECT_EQ(KeyNames::FromSdl(SDLK_KP_0), "Keypad0");
  EXPECT_EQ(KeyNames::FromSdl(SDLK_KP_7), "Keypad7");
  EXPECT_EQ(KeyNames::FromSdl(SDLK_LEFT), "LeftArrow");
  // A key without a name gives an empty string.
  EXPECT_EQ(KeyNames::FromSdl(SDLK_VOLUMEUP), "");
}

TEST(KeyNames, EveryNameGivenIsAKeyCodeTheInputAccepts) {
  int named = 0;
  auto check = [&](SDL_Keycode code) {
    const std::string name = KeyNames::FromSdl(code);
    if (name.empty()) return;
    ++named;
    EXPECT_TRUE(engine::Input::IsKeyCodeName(name)) << name;
  };
  // Codes below 128 are character keys. Keys without a character use their scancode with a marker
  // bit, so the second loop covers those.
  for (SDL_Keycode code = 0; code < 128; ++code) check(code);
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
    check(SDL_SCANCODE_TO_KEYCODE(static_cast<SDL_Scancode>(scancode)));
  // Unnamed codes are skipped, so this keeps the test from passing with nothing checked.
  EXPECT_GT(named, 80);
}

}  // namespace
