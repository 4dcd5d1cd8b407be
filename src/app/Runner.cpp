#include "app/Runner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/Bot.h"
#include "app/ReplayScript.h"
#include "app/RunStats.h"
#include "app/StateDump.h"
#include "app/TemporaryFolder.h"
#include "engine/ads/AdsSettings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/device/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/render/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/store/DataDir.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Notice.h"
#include "scene/SceneRegistry.h"

namespace app {

namespace {
constexpr float kHeadlessFrame = 1.0f / 60.0f;
// A headless run with no end of its own (a replay past its last event, the bot) stops here.
constexpr double kHeadlessDefaultSeconds = 600.0;

bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d && *d) || (w && *w);
}

// Escape and focus loss go through the same buttons a player would press.
void TogglePause(engine::Engine& engine) {
  const std::string page = VisiblePageName(engine);
  auto* input = engine.GetSubsystem<engine::InputSystem>();
  if (page == "GamePlay") input->Click("btn_Pause");
  if (page == "Pause") input->Click("btn_PauseResume");
}
}  // namespace

int Runner::Run() {
  if (const std::string missing = scene::MissingData(); !missing.empty()) {
    std::fprintf(stderr, "tolvane: %s\n", missing.c_str());
    return 1;
  }
  if (!options_.headless && !HasDisplay()) {
    std::fprintf(stderr, "tolvane: no display found, running headless\n");
    options_.headless = true;
  }
  ReplayParse replay;
  if (!options_.input.empty()) {
    replay = LoadReplay(options_.input);
    if (!replay.error.empty()) {
      std::fprintf(stderr, "%s\n", replay.error.c_str());
      return 2;
    }
  }
  engine::Log::Force(options_.log);

  // The bot never plays on the player's own save: without --data-dir it gets a fresh one of its own.
  std::unique_ptr<TemporaryFolder> demoFolder;
  std::string dataDir = options_.dataDir;
  if (options_.autoplay && dataDir.empty()) {
    try {
      demoFolder = std::make_unique<TemporaryFolder>("tolvane-demo");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "tolvane: %s\n", e.what());
      return 1;
    }
    dataDir = demoFolder->Path().string();
    std::printf("tolvane: the demo plays on a fresh save in %s, removed at exit (give --data-dir to keep one)\n",
                dataDir.c_str());
    std::fflush(stdout);
  }

  std::unique_ptr<engine::KeyValueStore> store;
  bool noFolder = false;
  try {
    store = std::make_unique<engine::KeyValueStore>(engine::DataDir::Resolve(dataDir));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tolvane: %s; progress will not be saved\n", e.what());
    engine::Notice::Post("Progress cannot be saved: there is no data folder");
    store = std::make_unique<engine::KeyValueStore>();
    noFolder = true;
  }
  engine::KeyValueStore::SetDefault(store.get());
  engine::KeyValueStore::InstallExitFlush();

  if (auto problem =
          engine::ads::AdsSettings::Defaults().Configure(dataDir, options_.adsFill, options_.noAds, options_.seed))
    std::fprintf(stderr, "tolvane: ignoring the ad settings %s\n", problem->c_str());

  engine::Engine engine({options_.headless, options_.seed, options_.width, options_.height});
  engine::PlatformOptions platformOptions{options_.headless, options_.mute || options_.headless, options_.fullscreen,
                                          options_.width, options_.height};
  platformOptions.icon = scene::kCharacterArt;
  engine::Platform platform(engine, platformOptions);
  platform.onFocusLost = [&engine] {
    if (VisiblePageName(engine) == "GamePlay") TogglePause(engine);
  };
  scene::RegisterScenes(engine);
  engine.LoadScene(scene::kMainSceneName);
  auto* input = engine.GetSubsystem<engine::InputSystem>();

  std::unique_ptr<Bot> bot;
  if (options_.autoplay) {
    bot = std::make_unique<Bot>(options_.seed);
    bot->onGameEnded = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
  }

  // Where the run stops: --frames or --seconds; headless without either, after the replay's last event or
  // ten simulated minutes.
  std::int64_t frameLimit = options_.frames;
  double secondsLimit = options_.seconds;
  if (options_.headless && frameLimit < 0 && secondsLimit < 0) {
    secondsLimit = kHeadlessDefaultSeconds;
    if (!replay.events.empty() && !bot) frameLimit = replay.events.back().frame + 1;
  }
  // A screenshot at a given frame is taken even past the replay's end.
  if (options_.atFrame >= 0 && frameLimit >= 0 && options_.frames < 0)
    frameLimit = std::max(frameLimit, options_.atFrame);
  const bool wantShot = !options_.screenshot.empty();
  const std::int64_t shotFrame = options_.atFrame;
  bool shotFailed = false;
  auto shoot = [&] {
    if (platform.SaveScreenshot(options_.screenshot)) return;
    std::fprintf(stderr, "tolvane: could not write the screenshot %s\n", options_.screenshot.c_str());
    shotFailed = true;
  };

  RunStats stats;
  int inputErrors = 0;
  std::size_t nextEvent = 0;
  std::int64_t frames = 0;
  while (!engine.QuitRequested()) {
    if (wantShot && frames == shotFrame) break;
    if (frameLimit >= 0 && frames >= frameLimit) break;
    if (secondsLimit >= 0 && engine.time().scaledTime >= secondsLimit) break;
    float dt = kHeadlessFrame;
    if (platform.Windowed()) {
      if (!platform.PumpEvents()) break;
      dt = platform.FrameDelta();
    }
    for (; nextEvent < replay.events.size() && replay.events[nextEvent].frame == frames; ++nextEvent) {
      const ReplayEvent& e = replay.events[nextEvent];
      switch (e.kind) {
        case ReplayEvent::Kind::Press:
          input->PointerDown(e.position);
          break;
        case ReplayEvent::Kind::Move:
          input->PointerMove(e.position);
          break;
        case ReplayEvent::Kind::Release:
          input->PointerUp(e.position);
          break;
        case ReplayEvent::Kind::Key:
          input->Key(e.name);
          break;
        case ReplayEvent::Kind::Click:
          input->Click(e.name, [&inputErrors, line = e.line, name = e.name](bool hit) {
            if (hit) return;
            ++inputErrors;
            std::fprintf(stderr, "input:%d: '%s' is not a visible button here\n", line, name.c_str());
          });
          break;
      }
    }
    if (bot) bot->Act(engine);
    engine.Frame(dt);
    ++frames;
    stats.Observe(engine);
    if (input->KeyDown("Escape")) TogglePause(engine);
    if (input->KeyDown("M"))
      if (auto* audio = engine.GetSubsystem<engine::AudioSystem>()) audio->ToggleMute();
  }
  if (wantShot) {
    if (options_.screenshotWorld)
      if (engine::GameObject* canvas = engine.scene().Find("Canvas")) canvas->SetActive(false);
    shoot();
  }
  if (!options_.stateOut.empty() && !WriteStateDump(options_.stateOut, engine, stats, inputErrors)) {
    std::fprintf(stderr, "tolvane: could not write %s\n", options_.stateOut.c_str());
    shotFailed = true;
  }
  if (options_.headless)
    std::printf("tolvane: %lld frames, %.1f s simulated, %d games, %d landings, best score %d, page %s\n",
                static_cast<long long>(frames), engine.time().scaledTime, stats.games, stats.landings, stats.bestScore,
                VisiblePageName(engine).c_str());
  int code = shotFailed ? 1 : 0;
  if (!engine::KeyValueStore::FlushAll() || noFolder) {
    std::fprintf(stderr, "tolvane: the progress of this run is not saved\n");
    code = 1;
  }
  engine::KeyValueStore::SetDefault(nullptr);
  return code;
}

}  // namespace app
