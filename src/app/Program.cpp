/*
 * Hands argv to the parser and either prints what it left and returns its exit code, or gives the
 * options to the page in a browser build and to a Runner elsewhere.
 */
#include "app/Program.h"

#include <cstdio>

#include "app/ProgramOptions.h"
#include "app/Runner.h"
#ifdef __EMSCRIPTEN__
#include "app/web/Page.h"
#endif

namespace app {

int RunProgram(int argc, char** argv) {
  ProgramOptions options;
  const CommandLine line = ParseCommandLine(argc, argv, options);
  if (line.exitCode != CommandLine::kRun) {
    std::fputs(line.out.c_str(), stdout);
    if (!line.error.empty()) std::fprintf(stderr, "%s\n", line.error.c_str());
    return line.exitCode;
  }
#ifdef __EMSCRIPTEN__
  return RunInPage(std::move(options));
#else
  Runner runner(options);
  return runner.Run();
#endif
}

}  // namespace app
