#pragma once

#include "app/ProgramOptions.h"

namespace app {

// Runs the game in a web page: the browser calls each frame, saves live in IndexedDB (the page mounts
// and loads them before the program starts), and the page reads the state and feeds replay lines
// through tolvane_state and tolvane_input. Returns at once; the game goes on until the page closes.
int RunInPage(ProgramOptions options);

}  // namespace app
