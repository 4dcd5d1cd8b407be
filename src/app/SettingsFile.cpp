/*
 * Turns the program's settings into JSON text and back, and reads and writes them at a path. Load
 * reads the file and hands its text to FromText, where Parse and its helpers report damage by
 * throwing; FromText catches that and gives a `problem` text and default settings, so one bad
 * member drops the whole file's values. Save runs the other way, through ToText and an atomic
 * write. Keeps sends a window through the same check that loading uses, so the two agree on what
 * is allowed.
 */
#include "app/SettingsFile.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <system_error>

#include "app/ProgramOptions.h"
#include "engine/store/AtomicWriter.h"
#include "engine/store/FileReader.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// A place beyond any desktop's: X11 keeps positions in 16 bits.
constexpr std::int64_t kMinCoordinate = -32768;
constexpr std::int64_t kMaxCoordinate = 32767;

// A whole number of the window within [min, max]; its name and the range say what is wrong otherwise.
int Bounded(const nlohmann::json& window, const char* name, std::int64_t min, std::int64_t max) {
  const nlohmann::json& v = window.at(name);
  const std::string member = std::string("window.") + name;
  if (!v.is_number_integer()) throw std::invalid_argument(member + " is not a whole number");
  // The library holds non-negative parsed numbers as unsigned, and one past the signed range would
  // wrap: 18446744073709551615 would read as -1, a valid x. Whatever exceeds max becomes max + 1
  // instead, which the range check then refuses.
  const bool huge = v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max);
  const std::int64_t n = huge ? max + 1 : v.get<std::int64_t>();
  if (n < min || n > max)
    throw std::invalid_argument(member + " is not from " + std::to_string(min) + " to " + std::to_string(max));
  return static_cast<int>(n);
}

// The window as the command line would take it: each side and the pixels in all within the same caps,
// and a place a display could have (putting it back on one is the platform's work).
engine::WindowFit::Area Window(const nlohmann::json& w) {
  if (!w.is_object()) throw std::invalid_argument("window is not an object");
  const engine::WindowFit::Area area{Bounded(w, "x", kMinCoordinate, kMaxCoordinate),
                                     Bounded(w, "y", kMinCoordinate, kMaxCoordinate),
                                     Bounded(w, "width", ProgramOptions::kMinSide, ProgramOptions::kMaxSide),
                                     Bounded(w, "height", ProgramOptions::kMinSide, ProgramOptions::kMaxSide)};
  // Each side is within its cap by now; the product is taken in 64 bits so that it cannot overflow
  // int.
  if (std::int64_t{area.width} * area.height > ProgramOptions::kMaxPixels)
    throw std::invalid_argument("the window has more than 8192x4096 pixels");
  return area;
}

// A missing flag counts as false, but one of another type, such as 1 or "true", throws and so
// spoils the whole file.
bool Flag(const nlohmann::json& settings, const char* name) {
  if (!settings.contains(name)) return false;
  const nlohmann::json& v = settings.at(name);
  if (!v.is_boolean()) throw std::invalid_argument(std::string(name) + " is not true or false");
  return v.get<bool>();
}

ProgramSettings Parse(const std::string& text) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) throw std::invalid_argument("not JSON");
  if (!json.is_object()) throw std::invalid_argument("not a JSON object");
  ProgramSettings settings;
  if (json.contains("window")) settings.window = Window(json.at("window"));
  settings.fullscreen = Flag(json, "fullscreen");
  settings.muted = Flag(json, "muted");
  return settings;
}

}  // namespace

bool SettingsFile::Keeps(const engine::WindowFit::Area& window) {
  const nlohmann::json w = {{"x", window.x}, {"y", window.y}, {"width", window.width}, {"height", window.height}};
  try {
    Window(w);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// An empty or relative XDG_CONFIG_HOME is passed over for HOME, which only has to be non-empty.
fs::path SettingsFile::DefaultPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "tolvane" / "settings.json";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".config" / "tolvane" / "settings.json";
  return {};
}

ProgramSettings SettingsFile::Load(std::string& problem) const {
  problem.clear();
  if (path_.empty()) return {};
  engine::FileReader::Result read = engine::FileReader::Read(path_, engine::FileReader::kSettingsCap);
  if (read.outcome == engine::FileReader::Outcome::Missing) return {};
  if (read.outcome == engine::FileReader::Outcome::Refused) {
    problem = read.why;
    return {};
  }
  return FromText(read.text, problem);
}

ProgramSettings SettingsFile::FromText(const std::string& text, std::string& problem) {
  problem.clear();
  try {
    return Parse(text);
  } catch (const std::exception& e) {  // a missing member of the window is damage too
    problem = e.what();
    return {};
  }
}

// Writes the window unchecked: one that Keeps refuses would make a later load drop the two flags
// with it.
std::string SettingsFile::ToText(const ProgramSettings& settings) {
  nlohmann::ordered_json json;
  if (settings.window) {
    const engine::WindowFit::Area& w = *settings.window;
    json["window"] = {{"x", w.x}, {"y", w.y}, {"width", w.width}, {"height", w.height}};
  }
  json["fullscreen"] = settings.fullscreen;
  json["muted"] = settings.muted;
  return json.dump(2) + "\n";
}

bool SettingsFile::Replaceable() const {
  // The links are followed on a copy, so path_ stays as given. lstat runs only when that worked,
  // and a folder, pipe or device at the end gives false.
  fs::path file = path_;
  struct stat st {};
  return engine::AtomicWriter::FollowLinks(file) == 0 && (::lstat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode));
}

bool SettingsFile::Save(const ProgramSettings& settings, std::string& problem) const {
  problem.clear();
  if (path_.empty()) {
    problem = "there is no settings folder (set XDG_CONFIG_HOME or HOME)";
    return false;
  }
  std::error_code ec;
  // The error code goes unread because a folder that could not be made shows up as a failed write
  // just below.
  fs::create_directories(path_.parent_path(), ec);
  if (auto failure = engine::AtomicWriter::Write(path_, ToText(settings))) {
    problem = failure->text;
    return false;
  }
  return true;
}

}  // namespace app
