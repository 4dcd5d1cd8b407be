#pragma once

namespace app {

// Parses the command line, runs the game windowed or headless, and returns the exit code.
int RunProgram(int argc, char** argv);

}  // namespace app
