#pragma once

#include <filesystem>
#include <string>

namespace app {

// A fresh folder of its own under the system's temporary folder, removed with everything in it when the
// object goes, and also when SIGINT or SIGTERM ends the program (through the store's signal flush).
class TemporaryFolder {
 public:
  // Throws std::runtime_error when no folder can be made.
  explicit TemporaryFolder(const std::string& prefix);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace app
