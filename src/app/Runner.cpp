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
#include "engine/device/TerminalText.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/render/Platform.h"
#include "engine/render/RasterCache.h"
#include "engine/scene/GameObject.h"
#include "engine/store/DataDir.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Notice.h"
#include "game/core/ButtonNames.h"
#include "game/core/PageNames.h"
#include "scene/SceneRegistry.h"

namespace app {

using game::ButtonNames;
using game::PageNames;

namespace {
constexpr float kHeadlessFrame = 1.0f / 60.0f;
// A headless run with no end of its own (the bot, or no replay) stops here.
constexpr double kHeadlessDefaultSeconds = 600.0;

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#else
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d && *d) || (w && *w);
#endif
}

// Focus loss goes through the same button a player would press.
void Pause(engine::Engine& engine) {
  if (VisiblePageName(engine) == PageNames::GamePlay)
    engine.GetSubsystem<engine::InputSystem>()->Click(ButtonNames::Pause);
}
}  // namespace

Runner::Runner(ProgramOptions options) : options_(std::move(options)) {}

// Members go in reverse order: the bot, the platform's subsystems, the engine with its scene, the store.
Runner::~Runner() = default;

int Runner::Run() {
  if (auto code = Start()) return *code;
  while (Step()) {
  }
  return Finish();
}

// Set-up in four steps: what the run needs must be there; the save and the ad settings; the engine with
// its window and scene (and the bot); then where the run stops.
std::optional<int> Runner::Start() {
  if (auto code = CheckInputs()) return code;
  engine::Log::Force(options_.log);
  if (auto code = OpenStore()) return code;
  StartEngine();
  SetLimits();
  return std::nullopt;
}

std::optional<int> Runner::CheckInputs() {
  if (const std::string missing = scene::MissingData(); !missing.empty()) {
    std::fprintf(stderr, "tolvane: %s\n", missing.c_str());
    return 1;
  }
  if (!options_.headless && !HasDisplay()) {
    std::fprintf(stderr, "tolvane: no display found, running headless\n");
    options_.headless = true;
  }
  if (!options_.input.empty()) {
    replay_ = LoadReplay(options_.input, {options_.width, options_.height});
    if (!replay_.error.empty()) {
      std::fprintf(stderr, "%s\n", replay_.error.c_str());
      return 2;
    }
  }
  return std::nullopt;
}

std::optional<int> Runner::OpenStore() {
  // The bot never plays on the player's own save: without --data-dir it gets a fresh one of its own.
  std::string dataDir = options_.dataDir;
  if (options_.autoplay && dataDir.empty()) {
    try {
      demoFolder_ = std::make_unique<TemporaryFolder>("tolvane-demo");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "tolvane: %s\n", e.what());
      return 1;
    }
    dataDir = demoFolder_->Path().string();
    std::printf("tolvane: the demo plays on a fresh save in %s, removed at exit (give --data-dir to keep one)\n",
                dataDir.c_str());
    std::fflush(stdout);
  }

  try {
    engine::KeyValueStore::Options storeOptions;
    storeOptions.onWritten = onStoreWritten;
    storeOptions.heldElsewhere = saveHeldElsewhere;
    store_ = std::make_unique<engine::KeyValueStore>(engine::DataDir::Resolve(dataDir), storeOptions);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tolvane: %s; progress will not be saved\n", e.what());
    engine::Notice::Post("Progress cannot be saved: there is no data folder");
    store_ = std::make_unique<engine::KeyValueStore>();
    noFolder_ = true;
  }
  engine::KeyValueStore::SetDefault(store_.get());
  engine::KeyValueStore::InstallExitFlush();

  if (auto problem =
          engine::ads::AdsSettings::Defaults().Configure(dataDir, options_.adsFill, options_.noAds, options_.seed))
    std::fprintf(stderr, "tolvane: ignoring the ad settings %s\n", problem->c_str());
  return std::nullopt;
}

void Runner::StartEngine() {
  engine_ = std::make_unique<engine::Engine>(
      engine::EngineOptions{options_.headless, options_.seed, options_.width, options_.height});
  engine::Engine& engine = *engine_;
  engine::PlatformOptions platformOptions{options_.headless, options_.mute || options_.headless, options_.fullscreen,
                                          options_.width, options_.height};
  platformOptions.icon = scene::kCharacterArt;
  remembered_ = std::make_unique<RememberedWindow>(options_, SettingsFile(SettingsFile::DefaultPath()));
  remembered_->Apply(platformOptions);
#ifndef __EMSCRIPTEN__
  // A window's art is read from rasters kept by earlier runs; headless runs (tests, the bot) keep none.
  if (!options_.headless) engine::RasterCache::SetFolder(engine::RasterCache::DefaultFolder());
#endif
  platform_ = std::make_unique<engine::Platform>(engine, platformOptions);
  remembered_->Apply(engine.GetSubsystem<engine::AudioSystem>());
  platform_->onFocusLost = [&engine] { Pause(engine); };
  scene::RegisterScenes(engine);
  engine.LoadScene(scene::kMainSceneName);
  // The first save (made while the scene starts) is waited for, so that a save that cannot be made is
  // said before play begins rather than whenever the writer gets to it.
  store_->Flush();
  input_ = engine.GetSubsystem<engine::InputSystem>();

  if (options_.autoplay) {
    bot_ = std::make_unique<Bot>(options_.seed, options_.novice);
    bot_->onGameEnded = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
  }
}

void Runner::SetLimits() {
  // Where the run stops: --frames or --seconds; headless without either, after the replay's last event
  // however long that takes, or after ten simulated minutes of the bot or of nothing.
  frameLimit_ = options_.frames;
  secondsLimit_ = options_.seconds;
  if (options_.headless && frameLimit_ < 0 && secondsLimit_ < 0) {
    if (!replay_.events.empty() && !bot_)
      frameLimit_ = replay_.events.back().frame + 1;
    else
      secondsLimit_ = kHeadlessDefaultSeconds;
  }
  // A screenshot at a given frame is taken even past the replay's end.
  if (options_.atFrame >= 0 && frameLimit_ >= 0 && options_.frames < 0)
    frameLimit_ = std::max(frameLimit_, options_.atFrame);
}

void Runner::PlayEvents() {
  for (; nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].frame == frames_; ++nextEvent_) {
    const ReplayEvent& e = replay_.events[nextEvent_];
    switch (e.kind) {
      case ReplayEvent::Kind::Press:
        input_->PointerDown(e.position);
        break;
      case ReplayEvent::Kind::Move:
        input_->PointerMove(e.position);
        break;
      case ReplayEvent::Kind::Release:
        input_->PointerUp(e.position);
        break;
      case ReplayEvent::Kind::Key:
        input_->Key(e.name);
        break;
      case ReplayEvent::Kind::KeyDown:
        input_->KeyDown(e.name);
        break;
      case ReplayEvent::Kind::KeyUp:
        input_->KeyUp(e.name);
        break;
      case ReplayEvent::Kind::PadDown:
      case ReplayEvent::Kind::PadUp:
        input_->PadButton(e.name, e.kind == ReplayEvent::Kind::PadDown);
        break;
      case ReplayEvent::Kind::Axis:
        input_->PadAxis(e.name, e.value);
        break;
      case ReplayEvent::Kind::Click:
        input_->Click(e.name, [this, line = e.line, name = e.name](bool hit) {
          if (hit) return;
          ++inputErrors_;
          std::fprintf(stderr, "input:%d: '%s' is not a visible button here\n", line,
                       engine::Printable(name, 40).c_str());
        });
        break;
    }
  }
}

bool Runner::Step() {
  engine::Engine& engine = *engine_;
  if (engine.QuitRequested()) return false;
  if (!options_.screenshot.empty() && frames_ == options_.atFrame) return false;
  if (frameLimit_ >= 0 && frames_ >= frameLimit_) return false;
  if (secondsLimit_ >= 0 && engine.time().scaledTime >= secondsLimit_) return false;
  // Simulated time stands still while the game is paused: a run paused for as long as it was to last
  // ends too, or a paused game would run for ever.
  if (secondsLimit_ >= 0 && pausedSeconds_ >= secondsLimit_) return false;
  float dt = kHeadlessFrame;
  if (platform_->Windowed()) {
    if (!platform_->PumpEvents()) return false;
    dt = platform_->FrameDelta();
  }
  PlayEvents();
  if (bot_) bot_->Act(engine);
  engine.Frame(dt);
  pausedSeconds_ = engine.time().timeScale == 0.0f ? pausedSeconds_ + engine.time().unscaledDeltaTime : 0.0;
  ++frames_;
  stats_.Observe(engine);
  auto* audio = engine.GetSubsystem<engine::AudioSystem>();
  if (input_->KeyWentDown("M") && audio) audio->ToggleMute();
  // About once a second, so a run ended by a signal loses little of where its window was.
  if (frames_ % 60 == 0 || input_->KeyWentDown("M")) remembered_->Save(*platform_, audio);
  return true;
}

int Runner::Finish() {
  engine::Engine& engine = *engine_;
  remembered_->Save(*platform_, engine.GetSubsystem<engine::AudioSystem>());
  bool failed = remembered_->SaveFailed();
  if (!options_.screenshot.empty()) {
    if (options_.screenshotWorld)
      if (engine::GameObject* canvas = engine.scene().Find(PageNames::kCanvas)) canvas->SetActive(false);
    std::string why;
    if (!platform_->SaveScreenshot(options_.screenshot, &why)) {
      std::fprintf(stderr, "tolvane: could not write the screenshot %s (%s)\n",
                   engine::Printable(options_.screenshot, 300).c_str(), engine::Printable(why, 300).c_str());
      failed = true;
    }
  }
  // The last saves finish before the state is written, and a failure among them is on screen by then:
  // a run of a few frames may end before the store's writer has even tried.
  const bool saved = engine::KeyValueStore::FlushAll();
  if (auto* notice = engine.scene().FindObjectOfType<engine::Notice>()) notice->ShowPosted();
  if (!options_.stateOut.empty()) {
    if (const std::string why = WriteStateDump(options_.stateOut, engine, stats_, inputErrors_); !why.empty()) {
      std::fprintf(stderr, "tolvane: could not write %s (%s)\n", engine::Printable(options_.stateOut, 300).c_str(),
                   engine::Printable(why, 300).c_str());
      failed = true;
    }
  }
  if (options_.headless)
    std::printf("tolvane: %lld frames, %.1f s simulated, %d games, %d landings, best score %d, page %s\n",
                static_cast<long long>(frames_), engine.time().scaledTime, stats_.games, stats_.landings,
                stats_.bestScore, VisiblePageName(engine).c_str());
  int code = failed ? 1 : 0;
  if (!saved || noFolder_) {
    std::fprintf(stderr, "tolvane: the progress of this run is not saved\n");
    code = 1;
  }
  engine::KeyValueStore::SetDefault(nullptr);
  return code;
}

std::string Runner::StateText() { return StateDumpText(*engine_, stats_, inputErrors_); }

std::string Runner::Feed(const std::string& line) {
  ++fedLines_;
  ReplayParse parsed = ParseReplay(line, {options_.width, options_.height}, fedLines_);
  if (!parsed.error.empty()) return parsed.error;
  if (parsed.events.empty()) return "";  // a comment or an empty line
  if (fedBase_ < 0) fedBase_ = frames_;
  ReplayEvent event = parsed.events.front();
  if (event.frame < fedLast_)
    return "input:" + std::to_string(fedLines_) + ": frames never decrease (" + std::to_string(event.frame) +
           " after " + std::to_string(fedLast_) + ")";
  fedLast_ = event.frame;
  event.frame = std::max(event.frame + fedBase_, frames_);
  replay_.events.push_back(std::move(event));
  return "";
}

}  // namespace app
