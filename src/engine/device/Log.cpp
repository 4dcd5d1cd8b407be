/*
 * Sends each message two ways: into a bounded capture in memory, then to a coloured logger if
 * either switch is on. One mutex guards the capture and the logger; the switches are atomics read
 * without it. Capturing works with the log off.
 */
#include "engine/device/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>

#include "engine/device/TerminalText.h"

namespace engine {

namespace {
// Lines quote saved text, paths and names from outside: on the terminal they pass the printable filter
// whole, never cut.
constexpr std::size_t kWholeLine = static_cast<std::size_t>(-1);

struct State {
  std::atomic<bool> enabled{false};
  std::atomic<bool> forced{false};
  std::mutex mutex;
  std::deque<std::string> captured;
  std::size_t captureLimit = 0;
  std::shared_ptr<spdlog::logger> logger;
};
State& S() {
  static State s;
  return s;
}
// Call with the mutex held: the first call creates the logger, and the check takes no lock itself.
spdlog::logger& Logger() {
  State& s = S();
  if (!s.logger) {
    s.logger = spdlog::stderr_color_mt("tolvane");
    s.logger->set_pattern("[%H:%M:%S.%e] %^%l%$ %v");
  }
  return *s.logger;
}
void Keep(std::string_view message) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.captureLimit == 0) return;
  // Stored as passed in, before the printable filter, so Captured compares raw text. With a limit
  // of 2, a third line pushes out the first.
  s.captured.emplace_back(message);
  while (s.captured.size() > s.captureLimit) s.captured.pop_front();
}
}  // namespace

void Log::Info(std::string_view message) {
  // Keep locks the same non-recursive mutex, so it must return before the lock below.
  Keep(message);
  if (Enabled()) {
    std::lock_guard lock(S().mutex);
    // Passed as an argument, so braces in the message are not read as format fields.
    Logger().info("{}", Printable(message, kWholeLine));
  }
}

void Log::Error(std::string_view message) {
  Keep(message);
  if (Enabled()) {
    std::lock_guard lock(S().mutex);
    Logger().error("{}", Printable(message, kWholeLine));
  }
}

bool Log::Enabled() { return S().enabled || S().forced; }

bool Log::Wanted() {
  if (Enabled()) return true;
  std::lock_guard lock(S().mutex);
  return S().captureLimit > 0;
}
bool Log::SwitchedOn() { return S().enabled; }
void Log::SetEnabled(bool enabled) { S().enabled = enabled; }
void Log::Force(bool on) { S().forced = on; }

void Log::Capture(std::size_t lines) {
  std::lock_guard lock(S().mutex);
  // Lowering the limit to a nonzero value trims nothing until the next Keep.
  S().captureLimit = lines;
  if (lines == 0) S().captured.clear();
}

bool Log::Captured(std::string_view text) {
  std::lock_guard lock(S().mutex);
  for (const auto& line : S().captured)
    if (line == text) return true;
  return false;
}

bool Log::CapturedContaining(std::string_view text) {
  std::lock_guard lock(S().mutex);
  for (const auto& line : S().captured)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

void Log::ClearCapture() {
  std::lock_guard lock(S().mutex);
  S().captured.clear();
}

}  // namespace engine
