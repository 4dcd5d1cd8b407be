/*
 * Gives game code a static view of the current frame's pointer and keys, and decides which key,
 * pad button and axis names are valid. Each state query looks up the current InputSystem when
 * called and answers with a zero position or false if there is none. The name checks need no
 * engine, as they compare against the fixed lists and patterns below.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/input/InputSystem.h"

namespace engine {

namespace {

// Key-code names beyond the letters, digits ("Alpha0".."Alpha9", "Keypad0".."Keypad9") and "F1".."F15".
constexpr std::string_view kNamedKeys[] = {
    "Space",        "Escape",       "Return",      "Backspace",   "Tab",          "Delete",         "Insert",
    "Home",         "End",          "PageUp",      "PageDown",    "LeftArrow",    "RightArrow",     "UpArrow",
    "DownArrow",    "LeftShift",    "RightShift",  "LeftControl", "RightControl", "LeftAlt",        "RightAlt",
    "LeftCommand",  "RightCommand", "CapsLock",    "Pause",       "Print",        "Comma",          "Period",
    "Slash",        "Backslash",    "Semicolon",   "Quote",       "Minus",        "Equals",         "LeftBracket",
    "RightBracket", "BackQuote",    "KeypadEnter", "KeypadPlus",  "KeypadMinus",  "KeypadMultiply", "KeypadDivide"};

// Matching is exact, case included: "a" is a pad button, "A" a key.
constexpr std::string_view kPadButtons[] = {"a",
                                            "b",
                                            "x",
                                            "y",
                                            "back",
                                            "guide",
                                            "start",
                                            "leftstick",
                                            "rightstick",
                                            "leftshoulder",
                                            "rightshoulder",
                                            "dpup",
                                            "dpdown",
                                            "dpleft",
                                            "dpright",
                                            "misc1",
                                            "paddle1",
                                            "paddle2",
                                            "paddle3",
                                            "paddle4",
                                            "touchpad"};
constexpr std::string_view kPadAxes[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

// Taking the array by reference lets the compiler deduce its length, so a list can grow without a
// count to update.
template <std::size_t N>
bool Contains(const std::string_view (&names)[N], std::string_view name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

bool IsDigitKey(std::string_view name, std::string_view prefix) {
  // Exactly one digit may follow the prefix: "Alpha7" passes, "Alpha" and "Alpha10" fail on
  // length. The length test comes first, so back() is not reached on an empty name.
  return name.size() == prefix.size() + 1 && name.substr(0, prefix.size()) == prefix && name.back() >= '0' &&
         name.back() <= '9';
}

bool IsFunctionKey(std::string_view name) {
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return false;
  if (!std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  // Refuses a leading zero, so "F5" is a key and "F05" is not.
  if (name[1] == '0') return false;
  // At most two digits get here, so stoi can neither fail nor overflow; "F16" parses and is turned
  // down by the range.
  const int n = std::stoi(std::string(name.substr(1)));
  return n >= 1 && n <= 15;
}

}  // namespace

bool Input::IsKeyCodeName(std::string_view name) {
  // One-character names are settled here: "F" is a letter key, while "7" is no key, the digits
  // being "Alpha7" and "Keypad7".
  if (name.size() == 1) return name[0] >= 'A' && name[0] <= 'Z';
  return IsDigitKey(name, "Alpha") || IsDigitKey(name, "Keypad") || IsFunctionKey(name) || Contains(kNamedKeys, name);
}

bool Input::IsPadButtonName(std::string_view name) { return Contains(kPadButtons, name); }

bool Input::IsPadAxisName(std::string_view name) { return Contains(kPadAxes, name); }

Vector2 Input::MousePosition() {
  const InputSystem* input = InputSystem::Current();
  return input ? input->MousePosition() : Vector2{};
}

// Only the primary button (0) exists: the mouse's left button, the first touch or the keys' finger.
bool Input::GetMouseButton(int button) {
  const InputSystem* input = InputSystem::Current();
  return button == 0 && input && input->Held();
}

// Down and up can both be true in one frame, with GetMouseButton false, when a press and its
// release are handled together.
bool Input::GetMouseButtonDown(int button) {
  const InputSystem* input = InputSystem::Current();
  return button == 0 && input && input->WentDown();
}

bool Input::GetMouseButtonUp(int button) {
  const InputSystem* input = InputSystem::Current();
  return button == 0 && input && input->CameUp();
}

bool Input::GetKeyDown(std::string_view keyCodeName) {
  // Checked before the lookup, so a misspelt name throws even when there is no input system.
  if (!IsKeyCodeName(keyCodeName)) throw std::invalid_argument("not a key code: \"" + std::string(keyCodeName) + "\"");
  const InputSystem* input = InputSystem::Current();
  return input && input->KeyWentDown(std::string(keyCodeName));
}

}  // namespace engine
