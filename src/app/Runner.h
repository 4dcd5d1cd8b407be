#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ProgramOptions.h"
#include "app/RememberedWindow.h"
#include "app/ReplayScript.h"
#include "app/RunStats.h"

namespace engine {
class Engine;
class InputSystem;
class KeyValueStore;
class Platform;
}  // namespace engine

namespace app {

class Bot;
class TemporaryFolder;

// One program invocation: the store, the engine and its platform, the scene, the replay and the bot,
// run frame by frame. The desktop drives the frames itself (Run); a browser calls Step from its own
// frame callback.
class Runner {
 public:
  explicit Runner(ProgramOptions options);
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;
  ~Runner();

  // Runs after each write of the store, when set before Start (the page copies saves to IndexedDB).
  std::function<void()> onStoreWritten;
  // Set before Start when another page of the game holds the save (the browser's lock): this run reads
  // it and plays on in memory, and says so.
  bool saveHeldElsewhere = false;

  // Start, Step until the run is over, Finish: the exit code.
  int Run();

  // Opens the store and the window (or goes headless) and loads the scene. An exit code when the run
  // cannot start (a bad replay).
  std::optional<int> Start();
  // Runs one frame; false once the run is over (window closed, quit, or a frame or time limit).
  bool Step();
  // Takes the screenshot and writes the state dump if asked, flushes the store: the exit code.
  int Finish();

  // The state dump's JSON text, as --state-out writes it.
  std::string StateText();
  // Queues one replay line while the game runs. Its frame counts from the frame at which the first fed
  // line arrived, so a replay fed line by line plays as it would from the start; a line for a frame
  // already run plays at the next frame. The error text ("input:<n>: ...") or "".
  std::string Feed(const std::string& line);

 private:
  // The steps of Start. The two that can fail give the exit code.
  std::optional<int> CheckInputs();  // the program's data, a display, the replay
  std::optional<int> OpenStore();    // the save (a demo folder for the bot) and the ad settings
  void StartEngine();                // the engine, the window or none, the scene and the bot
  void SetLimits();                  // where the run stops
  void PlayEvents();

  ProgramOptions options_;
  ReplayParse replay_;
  std::unique_ptr<TemporaryFolder> demoFolder_;  // the bot's save without --data-dir; outlives the store
  std::unique_ptr<engine::KeyValueStore> store_;
  bool noFolder_ = false;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<RememberedWindow> remembered_;
  std::unique_ptr<engine::Platform> platform_;
  engine::InputSystem* input_ = nullptr;
  std::unique_ptr<Bot> bot_;
  RunStats stats_;
  int inputErrors_ = 0;
  std::size_t nextEvent_ = 0;
  std::int64_t frames_ = 0;
  std::int64_t frameLimit_ = -1;
  double secondsLimit_ = -1.0;
  double pausedSeconds_ = 0.0;  // how long the time scale has stood at 0 without a break
  std::int64_t fedBase_ = -1;   // the run's frame at which the first fed line arrived
  std::int64_t fedLast_ = 0;    // the newest fed line's frame
  int fedLines_ = 0;
};

}  // namespace app
