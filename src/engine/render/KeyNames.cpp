/*
 * Turns SDL key codes into the key names the input system is fed. Runs of consecutive codes
 * (letters, digits, keypad digits, function keys) are computed by offset from the first code of
 * the run; the remaining keys come from a lookup table. A code found in neither gives an empty
 * string, which the window's event handler takes as a key to ignore.
 */
#include "engine/render/KeyNames.h"

#include <SDL2/SDL_keycode.h>

#include <unordered_map>

namespace engine {

namespace {

const std::unordered_map<std::int32_t, std::string>& Named() {
  // Built on the first call and shared by later ones, so the returned reference stays valid
  // between calls.
  static const std::unordered_map<std::int32_t, std::string> names = {
      {SDLK_SPACE, "Space"},
      {SDLK_ESCAPE, "Escape"},
      {SDLK_RETURN, "Return"},
      {SDLK_BACKSPACE, "Backspace"},
      {SDLK_TAB, "Tab"},
      {SDLK_DELETE, "Delete"},
      {SDLK_INSERT, "Insert"},
      {SDLK_HOME, "Home"},
      {SDLK_END, "End"},
      {SDLK_PAGEUP, "PageUp"},
      {SDLK_PAGEDOWN, "PageDown"},
      {SDLK_LEFT, "LeftArrow"},
      {SDLK_RIGHT, "RightArrow"},
      {SDLK_UP, "UpArrow"},
      {SDLK_DOWN, "DownArrow"},
      {SDLK_LSHIFT, "LeftShift"},
      {SDLK_RSHIFT, "RightShift"},
      {SDLK_LCTRL, "LeftControl"},
      {SDLK_RCTRL, "RightControl"},
      {SDLK_LALT, "LeftAlt"},
      {SDLK_RALT, "RightAlt"},
      {SDLK_LGUI, "LeftCommand"},
      {SDLK_RGUI, "RightCommand"},
      {SDLK_CAPSLOCK, "CapsLock"},
      {SDLK_PAUSE, "Pause"},
      {SDLK_PRINTSCREEN, "Print"},
      {SDLK_COMMA, "Comma"},
      {SDLK_PERIOD, "Period"},
      {SDLK_SLASH, "Slash"},
      {SDLK_BACKSLASH, "Backslash"},
      {SDLK_SEMICOLON, "Semicolon"},
      {SDLK_QUOTE, "Quote"},
      {SDLK_MINUS, "Minus"},
      {SDLK_EQUALS, "Equals"},
      {SDLK_LEFTBRACKET, "LeftBracket"},
      {SDLK_RIGHTBRACKET, "RightBracket"},
      {SDLK_BACKQUOTE, "BackQuote"},
      {SDLK_KP_ENTER, "KeypadEnter"},
      {SDLK_KP_PLUS, "KeypadPlus"},
      {SDLK_KP_MINUS, "KeypadMinus"},
      {SDLK_KP_MULTIPLY, "KeypadMultiply"},
      {SDLK_KP_DIVIDE, "KeypadDivide"},
  };
  return names;
}

}  // namespace

std::string KeyNames::FromSdl(std::int32_t keycode) {
  // SDL's letter codes are the lowercase ones, whatever Shift does: SDLK_c is 2 past SDLK_a,
  // giving 'A' + 2, "C".
  if (keycode >= SDLK_a && keycode <= SDLK_z) return std::string(1, static_cast<char>('A' + (keycode - SDLK_a)));
  if (keycode >= SDLK_0 && keycode <= SDLK_9) return "Alpha" + std::to_string(keycode - SDLK_0);
  // The keypad run starts at 1, hence the + 1: SDLK_KP_7 is 6 past SDLK_KP_1 and gives "Keypad7".
  // Its 0 comes after the 9 in SDL's order, so it needs a line of its own.
  if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9) return "Keypad" + std::to_string(keycode - SDLK_KP_1 + 1);
  if (keycode == SDLK_KP_0) return "Keypad0";
  // F13 does not follow F12 directly in SDL's codes, so one range across both would also catch the
  // keys between them.
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return "F" + std::to_string(keycode - SDLK_F1 + 1);
  if (keycode >= SDLK_F13 && keycode <= SDLK_F15) return "F" + std::to_string(keycode - SDLK_F13 + 13);
  const auto& named = Named();
  const auto it = named.find(keycode);
  return it == named.end() ? std::string() : it->second;
}

}  // namespace engine
