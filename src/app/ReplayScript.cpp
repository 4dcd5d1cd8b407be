#include "app/ReplayScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "app/NumberText.h"
#include "app/TerminalText.h"

namespace app {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string Trim(const std::string& s) {
  const auto begin = s.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  const auto end = s.find_last_not_of(" \t\r");
  return s.substr(begin, end - begin + 1);
}

std::string Quoted(const std::string& text) { return "'" + Printable(text, 40) + "'"; }

// What an event reads after its verb.
enum class Arguments { Point, Name };

struct Verb {
  std::string_view name;
  ReplayEvent::Kind kind;
  Arguments arguments;
  std::string_view wants;  // what the arguments are, for the error
};

constexpr std::array<Verb, 5> kVerbs{{
    {"press", ReplayEvent::Kind::Press, Arguments::Point, ""},
    {"move", ReplayEvent::Kind::Move, Arguments::Point, ""},
    {"release", ReplayEvent::Kind::Release, Arguments::Point, ""},
    {"click", ReplayEvent::Kind::Click, Arguments::Name, "a button name or path"},
    {"key", ReplayEvent::Kind::Key, Arguments::Name, "a key name"},
}};

std::string VerbList() {
  std::string list;
  for (const Verb& v : kVerbs) list += (list.empty() ? "" : ", ") + std::string(v.name);
  return list;
}

// The frame at the start of a line; an error text or "".
std::string ReadFrame(const std::string& text, std::int64_t previous, std::int64_t& frame) {
  const auto parsed = ParseWhole(text, 0, kMaxFrame);
  if (!parsed)
    return "the frame must be a whole number from 0 to " + std::to_string(kMaxFrame) + ", got " + Quoted(text);
  if (*parsed < previous)
    return "frames never decrease (" + std::to_string(*parsed) + " after " + std::to_string(previous) + ")";
  frame = *parsed;
  return "";
}

// A pointer position: two numbers within one window's size beyond each edge.
std::string ReadPoint(std::istringstream& in, const Verb& verb, ReplayBounds bounds, engine::Vector2& out) {
  std::string xText, yText, extra;
  in >> xText >> yText;
  const auto x = ParseFinite(xText, -bounds.width, 2.0 * bounds.width);
  const auto y = ParseFinite(yText, -bounds.height, 2.0 * bounds.height);
  if (!x || !y)
    return std::string(verb.name) + " wants two numbers x y, x from " + std::to_string(-bounds.width) + " to " +
           std::to_string(2 * bounds.width) + " and y from " + std::to_string(-bounds.height) + " to " +
           std::to_string(2 * bounds.height) + ", got " + Quoted(Trim(xText + " " + yText));
  if (in >> extra) return "unexpected " + Quoted(extra) + " after " + std::string(verb.name) + " x y";
  out = {static_cast<float>(*x), static_cast<float>(*y)};
  return "";
}

// The rest of the line, a name.
std::string ReadName(std::istringstream& in, const Verb& verb, std::string& out) {
  std::string rest;
  std::getline(in, rest);
  out = Trim(rest);
  if (out.empty()) return std::string(verb.name) + " wants " + std::string(verb.wants);
  return "";
}

// Reads one event from a non-empty line; returns an error text or "".
std::string ParseLine(const std::string& text, int line, std::int64_t previousFrame, ReplayBounds bounds,
                      ReplayEvent& out) {
  std::istringstream in(text);
  std::string frameText;
  std::string verbText;
  in >> frameText >> verbText;
  out = ReplayEvent{};
  out.line = line;
  if (std::string error = ReadFrame(frameText, previousFrame, out.frame); !error.empty()) return error;
  if (verbText.empty()) return "an event wants a verb after the frame (" + VerbList() + ")";
  for (const Verb& verb : kVerbs) {
    if (verb.name != verbText) continue;
    out.kind = verb.kind;
    return verb.arguments == Arguments::Point ? ReadPoint(in, verb, bounds, out.position)
                                              : ReadName(in, verb, out.name);
  }
  return "unknown event " + Quoted(verbText) + " (" + VerbList() + ")";
}

}  // namespace

ReplayParse ParseReplay(const std::string& text, ReplayBounds bounds, int firstLine) {
  ReplayParse result;
  std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
  std::string raw;
  int line = firstLine - 1;
  std::int64_t previous = 0;
  while (std::getline(in, raw)) {
    ++line;
    const auto hash = raw.find('#');
    const std::string content = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
    if (content.empty()) continue;
    ReplayEvent event;
    if (std::string error = ParseLine(content, line, previous, bounds, event); !error.empty()) {
      result.events.clear();
      result.error = "input:" + std::to_string(line) + ": " + error;
      return result;
    }
    previous = event.frame;
    result.events.push_back(std::move(event));
  }
  return result;
}

ReplayParse LoadReplay(const std::string& path, ReplayBounds bounds) {
  const std::string shown = Printable(path, 200);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {{}, "input:0: cannot read " + shown + " (" + std::strerror(errno) + ")"};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {{}, "input:0: " + shown + " is not a regular file"};
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return {{}, "input:0: cannot read " + shown + " (" + std::strerror(err) + ")"};
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ParseReplay(text, bounds);
}

}  // namespace app
