/*
 * Makes a uniquely named folder and arranges its removal both in the destructor and in a clean-up
 * that the store runs on a signal. The clean-up holds its own copy of the path.
 */
#include "app/TemporaryFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "engine/store/KeyValueStore.h"

namespace app {

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so the pattern is the real path only after this call.
  if (!::mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a temporary folder in " + base.string() + ": " + std::strerror(errno));
  path_ = pattern;
  engine::KeyValueStore::SetSignalCleanup([path = path_] {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  });
}

TemporaryFolder::~TemporaryFolder() {
  engine::KeyValueStore::SetSignalCleanup(nullptr);
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace app
