/*
 * Chooses the data folder, the command line before the environment, and makes one attempt to
 * create it.
 */
#include "engine/store/DataDir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

fs::path FromEnvironment() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "tolvane";  // relative ones are invalid
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset, since it would give a path relative to the working directory.
  if (home && *home) return fs::path(home) / ".local" / "share" / "tolvane";
  throw std::runtime_error("no data folder: give --data-dir, or set XDG_DATA_HOME or HOME");
}

}  // namespace

fs::path DataDir::Resolve(const std::string& commandLineDir) {
  fs::path dir = commandLineDir.empty() ? FromEnvironment() : fs::path(commandLineDir);
  // The error code overload does not throw, so the path is returned either way.
  std::error_code ignored;
  fs::create_directories(dir, ignored);
  return dir;
}

}  // namespace engine
