#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace app {

class RunStats;

// Writes the run's end state as one JSON object: the saved record by field name, the visible page, the
// time scale, the score, replay errors, the notice showing over the pages, run figures, the widgets on
// screen and the banner strip. False when the file cannot be written.
bool WriteStateDump(const std::string& path, engine::Engine& engine, const RunStats& stats, int inputErrors);

// The visible page's name without "Page_", or "" when none shows.
std::string VisiblePageName(engine::Engine& engine);

}  // namespace app
