#include "app/Program.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "app/ProgramOptions.h"
#include "app/Runner.h"
#ifdef __EMSCRIPTEN__
#include "app/web/Page.h"
#endif

namespace app {

int RunProgram(int argc, char** argv) {
  ProgramOptions options;
  CLI::App cli{"Tolvane: a one-touch slingshot arcade game", "tolvane"};
  AddOptions(cli, options);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "tolvane: %s (see --help)\n", e.what());
    return 2;
  }
  if (auto error = ValidateOptions(options)) {
    std::fprintf(stderr, "tolvane: %s (see --help)\n", error->c_str());
    return 2;
  }
#ifdef __EMSCRIPTEN__
  return RunInPage(std::move(options));
#else
  Runner runner(options);
  return runner.Run();
#endif
}

}  // namespace app
