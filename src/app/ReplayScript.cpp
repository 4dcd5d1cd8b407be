#include "app/ReplayScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace app {

namespace {

std::string Trim(const std::string& s) {
  const auto begin = s.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  const auto end = s.find_last_not_of(" \t\r");
  return s.substr(begin, end - begin + 1);
}

std::string Where(int line) { return "input:" + std::to_string(line) + ": "; }

// Reads one event from a non-empty line; returns an error text or "".
std::string ParseLine(const std::string& text, int line, std::int64_t previousFrame, ReplayEvent& out) {
  std::istringstream in(text);
  std::string frameText;
  std::string verb;
  in >> frameText >> verb;
  char* end = nullptr;
  const long long frame = std::strtoll(frameText.c_str(), &end, 10);
  if (frameText.empty() || *end != '\0' || frame < 0)
    return "the frame must be a whole number from 0, got '" + frameText + "'";
  if (frame < previousFrame)
    return "frames never decrease (" + std::to_string(frame) + " after " + std::to_string(previousFrame) + ")";
  out = ReplayEvent{};
  out.frame = frame;
  out.line = line;
  if (verb == "press" || verb == "move" || verb == "release") {
    out.kind = verb == "press" ? ReplayEvent::Kind::Press
                               : (verb == "move" ? ReplayEvent::Kind::Move : ReplayEvent::Kind::Release);
    double x = 0;
    double y = 0;
    std::string extra;
    if (!(in >> x >> y) || !std::isfinite(x) || !std::isfinite(y)) return verb + " wants two numbers: x y";
    if (in >> extra) return "unexpected '" + extra + "' after " + verb + " x y";
    out.position = {static_cast<float>(x), static_cast<float>(y)};
    return "";
  }
  if (verb == "click" || verb == "key") {
    out.kind = verb == "click" ? ReplayEvent::Kind::Click : ReplayEvent::Kind::Key;
    std::string rest;
    std::getline(in, rest);
    out.name = Trim(rest);
    if (out.name.empty()) return verb + " wants a " + (verb == "click" ? "button name or path" : "key name");
    return "";
  }
  if (verb.empty()) return "an event wants a verb after the frame (press, move, release, click, key)";
  return "unknown event '" + verb + "' (press, move, release, click, key)";
}

}  // namespace

ReplayParse ParseReplay(const std::string& text, int firstLine) {
  ReplayParse result;
  std::istringstream in(text);
  std::string raw;
  int line = firstLine - 1;
  std::int64_t previous = 0;
  while (std::getline(in, raw)) {
    ++line;
    const auto hash = raw.find('#');
    const std::string content = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
    if (content.empty()) continue;
    ReplayEvent event;
    if (std::string error = ParseLine(content, line, previous, event); !error.empty()) {
      result.events.clear();
      result.error = Where(line) + error;
      return result;
    }
    previous = event.frame;
    result.events.push_back(std::move(event));
  }
  return result;
}

ReplayParse LoadReplay(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {{}, "input:0: cannot read " + path};
  std::ostringstream text;
  text << file.rdbuf();
  return ParseReplay(text.str());
}

}  // namespace app
