#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Math.h"

namespace app {

// A replay: timed pointer presses, moves and releases in window pixels (origin bottom left), clicks on a
// button by object name or slash path, keys going down and up (or both, "key"), and pad buttons and
// axes. Lines read "<frame> <verb> <args>"; '#' starts a comment; frames count from 0 to kMaxFrame and
// never decrease; a UTF-8 byte-order mark may start the file.
struct ReplayEvent {
  enum class Kind { Press, Move, Release, Click, Key, KeyDown, KeyUp, PadDown, PadUp, Axis };
  std::int64_t frame = 0;
  Kind kind = Kind::Press;
  engine::Vector2 position{};
  std::string name;    // the button for a click, the key, pad button or axis
  float value = 0.0f;  // an axis's value, -1 to 1
  int line = 0;
};

struct ReplayParse {
  std::vector<ReplayEvent> events;
  std::string error;  // "input:<line>: <what is wrong>" when the file cannot be used
};

// The window the replay plays in: a pointer may go up to one window's width or height beyond each edge
// (a drag that leaves the window), no further.
struct ReplayBounds {
  int width = 540;
  int height = 960;
};

// `firstLine` numbers the text's first line in error texts.
ReplayParse ParseReplay(const std::string& text, ReplayBounds bounds = {}, int firstLine = 1);
// Reads a regular file and parses it; a path that cannot be read, or is a folder, is an error of line 0.
ReplayParse LoadReplay(const std::string& path, ReplayBounds bounds = {});

}  // namespace app
