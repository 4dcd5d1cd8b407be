#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace app {

class RunStats;

// The run's state as one JSON object: the saved record by field name, the visible page, the time scale,
// the score, replay errors, the notice showing over the pages, run figures, the widgets on screen and the
// banner strip.
std::string StateDumpText(engine::Engine& engine, const RunStats& stats, int inputErrors);
// The same written to `path` atomically (engine::AtomicWriter); why it could not be written, or "".
std::string WriteStateDump(const std::string& path, engine::Engine& engine, const RunStats& stats, int inputErrors);

// The visible page's name without "Page_", or "" when none shows.
std::string VisiblePageName(engine::Engine& engine);

}  // namespace app
