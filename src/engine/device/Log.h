#pragma once

#include <string_view>

namespace engine {

// The program log, on standard error. Off by default; the game may switch it off and on. `Force` (the
// --log option) keeps it on whatever the game asks, on standard error only: what the game shows of its
// log on screen follows the game's own switch (SwitchedOn). Lines reach the terminal through the printable
// filter (engine::Printable), as they quote saved text and paths.
class Log {
 public:
  static void Info(std::string_view message);
  static void Error(std::string_view message);
  static bool Enabled();  // switched on, or forced
  // Whether a line would be written or captured: callers building a long line on a hot path ask first.
  static bool Wanted();
  static bool SwitchedOn();
  static void SetEnabled(bool enabled);
  static void Force(bool on);
  // Keeps the last lines written (for tests); 0 turns the capture off.
  static void Capture(std::size_t lines);
  static bool Captured(std::string_view text);  // a captured line equals `text`
  static bool CapturedContaining(std::string_view text);
  static void ClearCapture();
};

}  // namespace engine
