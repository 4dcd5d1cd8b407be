/*
 * Creates a folder on construction and deletes it with its contents on destruction.
 */
#include "TempDir.h"

#include <stdlib.h>

#include <stdexcept>

namespace testing_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-test-XXXXXX").string();
  // mkdtemp writes the name it picked over the X's in place, so the string must be mutable.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code, a failed removal is reported there instead of thrown out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace testing_support
