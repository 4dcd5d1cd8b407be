/*
 * Turns replay text into a list of timed events, or into one error naming the line at fault.
 * ParseReplay cuts the text into lines and drops comments and blanks. ParseLine then reads the
 * frame and the verb, finds the verb's row in kVerbs and lets the reader for that row take the
 * arguments. The readers share one string stream, each going on where the last stopped, so frame,
 * verb and arguments must be read in that order. Each reader reports through its return value,
 * where an empty string means success.
 */
#include "app/ReplayScript.h"

#include <array>
#include <sstream>

#include "app/NumberText.h"
#include "engine/device/TerminalText.h"
#include "engine/input/Input.h"
#include "engine/store/FileReader.h"

namespace app {

namespace {

// Must come off before the first line is read, or these bytes would stick to the first frame
// number and it would not parse as a whole number.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Carriage returns count as blanks, so lines ending in CRLF read the same as lines ending in LF;
// the line feed itself is already taken by getline.
std::string Trim(const std::string& s) {
  const auto begin = s.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  const auto end = s.find_last_not_of(" \t\r");
  return s.substr(begin, end - begin + 1);
}

std::string Quoted(const std::string& text) { return "'" + engine::Printable(text, 40) + "'"; }

// What an event reads after its verb.
enum class Arguments { Point, Name, Key, PadButton, PadAxis };

// One row of the event table. Only ReadName uses `wants`; the other readers word their own errors,
// so their rows leave it empty.
struct Verb {
  std::string_view name;
  ReplayEvent::Kind kind;
  Arguments arguments;
  std::string_view wants;  // what the arguments are, for the error
};

// Rows appear in error texts in this order. The kind given for "pad" is provisional: ReadPadButton
// sets PadDown or PadUp once it has read the state.
constexpr std::array<Verb, 9> kVerbs{{
    {"press", ReplayEvent::Kind::Press, Arguments::Point, ""},
    {"move", ReplayEvent::Kind::Move, Arguments::Point, ""},
    {"release", ReplayEvent::Kind::Release, Arguments::Point, ""},
    {"click", ReplayEvent::Kind::Click, Arguments::Name, "a button name or path"},
    {"key", ReplayEvent::Kind::Key, Arguments::Key, ""},
    {"keydown", ReplayEvent::Kind::KeyDown, Arguments::Key, ""},
    {"keyup", ReplayEvent::Kind::KeyUp, Arguments::Key, ""},
    {"pad", ReplayEvent::Kind::PadDown, Arguments::PadButton, ""},
    {"axis", ReplayEvent::Kind::Axis, Arguments::PadAxis, ""},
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
  // An equal frame passes, so several events can share a frame and keep their order in the text.
  if (*parsed < previous)
    return "frames never decrease (" + std::to_string(*parsed) + " after " + std::to_string(previous) + ")";
  frame = *parsed;
  return "";
}

// A pointer position: two numbers within one window's size beyond each edge.
std::string ReadPoint(std::istringstream& in, const Verb& verb, ReplayBounds bounds, engine::Vector2& out) {
  std::string xText, yText, extra;
  in >> xText >> yText;
  // With a 540 wide window x may run from -540 to 1080, and with a height of 960 y may run from
  // -960 to 1920.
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
  // Takes everything to the end of the line, so a name may contain spaces: "12 click Play Again"
  // gives "Play Again". That leaves nothing for NothingAfter to check.
  std::string rest;
  std::getline(in, rest);
  out = Trim(rest);
  if (out.empty()) return std::string(verb.name) + " wants " + std::string(verb.wants);
  return "";
}

// Whatever follows the arguments is an error.
std::string NothingAfter(std::istringstream& in, const std::string& what) {
  // A stream that has already failed also looks as if nothing follows, so callers must check their
  // own arguments before calling this.
  std::string extra;
  if (in >> extra) return "unexpected " + Quoted(extra) + " after " + what;
  return "";
}

// One key-code name.
std::string ReadKey(std::istringstream& in, const Verb& verb, std::string& out) {
  const std::string name(verb.name);
  if (!(in >> out)) return name + " wants a key name";
  if (!engine::Input::IsKeyCodeName(out))
    return Quoted(out) + " is not a key name (Space, Return, Escape, Tab, LeftArrow, A, Alpha1, F11, ...)";
  return NothingAfter(in, name + " " + out);
}

// A pad button and whether it goes down or up.
std::string ReadPadButton(std::istringstream& in, ReplayEvent& out) {
  std::string state;
  if (!(in >> out.name >> state)) return "pad wants a button and down or up";
  if (!engine::Input::IsPadButtonName(out.name))
    return Quoted(out.name) + " is not a pad button (a, b, x, y, start, back, dpup, dpdown, dpleft, dpright, ...)";
  if (state != "down" && state != "up") return "pad wants down or up after the button, got " + Quoted(state);
  // Replaces the kind ParseLine copied from the table, which is PadDown for both states.
  out.kind = state == "down" ? ReplayEvent::Kind::PadDown : ReplayEvent::Kind::PadUp;
  return NothingAfter(in, "pad " + out.name + " " + state);
}

// A pad axis and its value from -1 to 1.
std::string ReadPadAxis(std::istringstream& in, ReplayEvent& out) {
  std::string valueText;
  if (!(in >> out.name)) return "axis wants a name and a value from -1 to 1";
  if (!engine::Input::IsPadAxisName(out.name))
    return Quoted(out.name) + " is not a pad axis (leftx, lefty, rightx, righty, lefttrigger, righttrigger)";
  in >> valueText;
  // The read above is not tested by itself: a missing value leaves the text empty, and the error
  // then quotes that empty text.
  const auto value = ParseFinite(valueText, -1.0, 1.0);
  if (!value) return "axis " + out.name + " wants a value from -1 to 1, got " + Quoted(valueText);
  out.value = static_cast<float>(*value);
  return NothingAfter(in, "axis " + out.name + " " + valueText);
}

std::string ReadArguments(std::istringstream& in, const Verb& verb, ReplayBounds bounds, ReplayEvent& out) {
  switch (verb.arguments) {
    case Arguments::Point:
      return ReadPoint(in, verb, bounds, out.position);
    case Arguments::Name:
      return ReadName(in, verb, out.name);
    case Arguments::Key:
      return ReadKey(in, verb, out.name);
    case Arguments::PadButton:
      return ReadPadButton(in, out);
    case Arguments::PadAxis:
      return ReadPadAxis(in, out);
  }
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
  // The frame is checked before the verb, so a line wrong in both reports its frame.
  if (std::string error = ReadFrame(frameText, previousFrame, out.frame); !error.empty()) return error;
  if (verbText.empty()) return "an event wants a verb after the frame (" + VerbList() + ")";
  for (const Verb& verb : kVerbs) {
    // The match is exact and case-sensitive: "Press" is an unknown event.
    if (verb.name != verbText) continue;
    out.kind = verb.kind;
    return ReadArguments(in, verb, bounds, out);
  }
  return "unknown event " + Quoted(verbText) + " (" + VerbList() + ")";
}

}  // namespace

// The frame order is checked only within one call. Runner::Feed passes a single line at a time, so
// it compares frames across calls itself and uses firstLine to keep the numbering going.
ReplayParse ParseReplay(const std::string& text, ReplayBounds bounds, int firstLine) {
  ReplayParse result;
  std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
  std::string raw;
  // One less than the first number, because the loop counts before it parses. Blank and comment
  // lines count too, so errors match what an editor shows.
  int line = firstLine - 1;
  std::int64_t previous = 0;
  while (std::getline(in, raw)) {
    ++line;
    // A '#' anywhere starts the comment, even inside a name: "5 click A#B" clicks "A".
    const auto hash = raw.find('#');
    const std::string content = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
    if (content.empty()) continue;
    ReplayEvent event;
    if (std::string error = ParseLine(content, line, previous, bounds, event); !error.empty()) {
      // The first error ends the parse and drops the events already read, so a caller never gets
      // half a replay.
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
  const engine::FileReader::Result read = engine::FileReader::Read(path, engine::FileReader::kReplayCap);
  const std::string shown = engine::Printable(path, 200);
  if (read.outcome == engine::FileReader::Outcome::Missing) return {{}, "input:0: there is no " + shown};
  if (read.outcome == engine::FileReader::Outcome::Refused)
    return {{}, "input:0: cannot read " + shown + " (" + read.why + ")"};
  return ParseReplay(read.text, bounds);
}

}  // namespace app
