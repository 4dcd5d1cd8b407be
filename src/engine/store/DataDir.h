#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Where the program keeps its saved files.
class DataDir {
 public:
  // `commandLineDir` (the --data-dir option) when not empty, else $XDG_DATA_HOME/tolvane when that is an
  // absolute path, else $HOME/.local/share/tolvane. The folder is created when missing; when it cannot
  // be, the store that opens it says why. Throws std::runtime_error when no folder can be found.
  static std::filesystem::path Resolve(const std::string& commandLineDir);
};

}  // namespace engine
