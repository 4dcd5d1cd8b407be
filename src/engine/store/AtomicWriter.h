#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/StoreFileOps.h"

namespace engine {

// Writes a whole file so that it is the old one or the new one and never a part: a new temporary file
// of a unique name beside it (never through a planted link), written, flushed to disk and closed with
// every step checked, renamed over it, and the folder flushed. A file that is a symbolic link is
// followed: the file it names is the one replaced, beside itself, and the link stays. Only a regular file
// is ever replaced: a folder, a FIFO or a device where the file should be is a failure.
class AtomicWriter {
 public:
  static constexpr const char* kTempInfix = ".tmp-";

  struct Failure {
    int error = 0;     // errno of the step that failed
    std::string text;  // "No space left on device while writing store.json.tmp-..."
  };

  // Nothing when `data` is the whole of `file` now. Through `ops` when given (tests make steps fail).
  static std::optional<Failure> Write(const std::filesystem::path& file, std::string_view data,
                                      StoreFileOps* ops = nullptr);

  // Moves `file` to the path a chain of symbolic links from it ends at (which may not exist yet); 0, or
  // the errno of why the chain cannot be followed.
  static int FollowLinks(std::filesystem::path& file);
};

}  // namespace engine
