#pragma once

#include "app/ProgramOptions.h"

namespace app {

// Runs the game loop for one program invocation.
class Runner {
 public:
  explicit Runner(ProgramOptions options) : options_(std::move(options)) {}
  int Run();

 private:
  ProgramOptions options_;
};

}  // namespace app
