/*
 * Keeps the program's settings in a JSON file, checked strictly on reading and replaced as a whole
 * on writing. The parsing helpers report damage by throwing, and Load turns that into default
 * settings plus a problem text, so one bad value discards the entire file. An empty path, which
 * DefaultPath gives when it finds no folder, loads as defaults and fails to save.
 */
#include "app/SettingsFile.h"

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;

int Coordinate(const nlohmann::json& window, const char* name) {
  const nlohmann::json& v = window.at(name);
  // A number written as 540.0 is a float to the JSON library and is refused too.
  if (!v.is_number_integer()) throw std::invalid_argument(std::string("window.") + name + " is not a whole number");
  return v.get<int>();
}

int Side(const nlohmann::json& window, const char* name) {
  const int v = Coordinate(window, name);
  if (v < kMinSide || v > kMaxSide)
    throw std::invalid_argument(std::string("window.") + name + " is not from 64 to 16384");
  return v;
}

bool Flag(const nlohmann::json& settings, const char* name) {
  // A missing flag means false, but one of the wrong type is damage.
  if (!settings.contains(name)) return false;
  const nlohmann::json& v = settings.at(name);
  if (!v.is_boolean()) throw std::invalid_argument(std::string(name) + " is not true or false");
  return v.get<bool>();
}

ProgramSettings Parse(const std::string& text) {
  // With exceptions off, bad syntax yields a discarded value, which is tested next.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) throw std::invalid_argument("not JSON");
  if (!json.is_object()) throw std::invalid_argument("not a JSON object");
  ProgramSettings settings;
  if (json.contains("window")) {
    const nlohmann::json& w = json.at("window");
    if (!w.is_object()) throw std::invalid_argument("window is not an object");
    settings.window =
        engine::WindowFit::Area{Coordinate(w, "x"), Coordinate(w, "y"), Side(w, "width"), Side(w, "height")};
  }
  settings.fullscreen = Flag(json, "fullscreen");
  settings.muted = Flag(json, "muted");
  return settings;
}

}  // namespace

fs::path SettingsFile::DefaultPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is passed over in favour of HOME, so the file's place does not
  // depend on the working folder.
  if (xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "tolvane" / "settings.json";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".config" / "tolvane" / "settings.json";
  return {};
}

ProgramSettings SettingsFile::Load(std::string& problem) const {
  problem.clear();
  std::error_code ec;
  if (path_.empty() || !fs::exists(path_, ec)) return {};
  std::ifstream in(path_, std::ios::binary);
  std::ostringstream text;
  // Inserting an empty buffer sets the stream's fail bit, so a file of zero bytes is also reported
  // as unreadable.
  if (!(in && text << in.rdbuf())) {
    problem = "it cannot be read";
    return {};
  }
  try {
    return Parse(text.str());
  } catch (const std::exception& e) {  // a missing member of the window is damage too
    problem = e.what();
    return {};
  }
}

bool SettingsFile::Save(const ProgramSettings& settings, std::string& problem) const {
  problem.clear();
  if (path_.empty()) {
    problem = "there is no settings folder (set XDG_CONFIG_HOME or HOME)";
    return false;
  }
  nlohmann::ordered_json json;
  if (settings.window) {
    const engine::WindowFit::Area& w = *settings.window;
    json["window"] = {{"x", w.x}, {"y", w.y}, {"width", w.width}, {"height", w.height}};
  }
  json["fullscreen"] = settings.fullscreen;
  json["muted"] = settings.muted;
  std::error_code ec;
  // An error here is not tested, because opening the temporary file then fails and reports it.
  fs::create_directories(path_.parent_path(), ec);
  // It lies in the same folder so the rename stays within one file system, and the process id
  // keeps two running programs off each other's file.
  const fs::path temporary = path_.string() + ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << json.dump(2) << "\n";
    // Flushing before the test brings out errors, such as a full disk, that buffering would hide
    // until the stream closes.
    out.flush();
    if (!out) {
      problem = "it cannot be written";
      fs::remove(temporary, ec);
      return false;
    }
  }
  fs::rename(temporary, path_, ec);
  if (ec) {
    problem = ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace app
