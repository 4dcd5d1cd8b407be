// The command line: the input's bytes split at NUL into arguments. Either the options it yields are all
// within their ranges, or the program exits with one printable line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/NumberText.h"
#include "app/ProgramOptions.h"

// Builds an argument vector from the input, with a fixed program name in front, and parses it into
// fresh options. The resulting exit code decides which promise is checked: option ranges for a
// run, error text for code 2, nothing more for 0. Any other code aborts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args{"tolvane"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      // Two NULs in a row give an empty argument, while a final NUL adds none after it.
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (!current.empty()) args.push_back(current);
  std::vector<const char*> argv;
  // Pointers are taken only once args is complete, since growing it could move the strings.
  for (const std::string& a : args) argv.push_back(a.c_str());

  app::ProgramOptions o;
  const app::CommandLine line = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o);
  if (line.exitCode == app::CommandLine::kRun) {
    const bool ok = o.frames >= -1 && o.frames <= app::kMaxFrame && o.atFrame >= -1 && o.atFrame <= app::kMaxFrame &&
                    std::isfinite(o.seconds) && (o.seconds == -1.0 || o.seconds >= 0.0) && std::isfinite(o.adsFill) &&
                    o.adsFill <= 1.0 && o.width >= app::ProgramOptions::kMinSide &&
                    o.width <= app::ProgramOptions::kMaxSide && o.height >= app::ProgramOptions::kMinSide &&
                    o.height <= app::ProgramOptions::kMaxSide &&
                    std::int64_t{o.width} * o.height <= app::ProgramOptions::kMaxPixels;
    if (!ok) std::abort();
  } else if (line.exitCode == 2) {
    if (line.error.empty() || line.error.find('\n') != std::string::npos) std::abort();
    // The unsigned cast keeps bytes from 0x80 up from looking negative and failing as control
    // characters.
    for (char c : line.error)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
  } else if (line.exitCode != 0) {
    std::abort();
  }
  return 0;
}
