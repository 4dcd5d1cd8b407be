#include "app/Runner.h"

#include <cstdio>
#include <cstdlib>

#include "engine/device/Log.h"
#include "engine/loop/Engine.h"
#include "engine/render/Platform.h"
#include "scene/SceneRegistry.h"

namespace app {

namespace {
constexpr float kHeadlessFrame = 1.0f / 60.0f;

bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d && *d) || (w && *w);
}
}  // namespace

int Runner::Run() {
  if (!options_.headless && !HasDisplay()) {
    std::fprintf(stderr, "tolvane: no display found, running headless\n");
    options_.headless = true;
  }
  engine::Log::Force(options_.log);
  engine::Engine engine({options_.headless, options_.seed, options_.width, options_.height});
  engine::Platform platform(engine, {options_.headless, options_.mute || options_.headless, options_.fullscreen,
                                     options_.width, options_.height});
  scene::RegisterScenes(engine);
  engine.LoadScene(scene::kMainSceneName);

  // A screenshot is of frame --at-frame, else of the last frame, or of the first when the run has no end.
  const bool wantShot = !options_.screenshot.empty();
  const bool endless = options_.frames < 0 && options_.seconds < 0;
  const std::int64_t shotFrame = options_.atFrame >= 0 ? options_.atFrame : (endless ? 1 : -1);
  bool shotTaken = false;
  bool shotFailed = false;
  auto shoot = [&] {
    shotTaken = true;
    if (platform.SaveScreenshot(options_.screenshot)) return;
    std::fprintf(stderr, "tolvane: could not write the screenshot %s\n", options_.screenshot.c_str());
    shotFailed = true;
  };

  std::int64_t frames = 0;
  while (!engine.QuitRequested()) {
    if (wantShot && frames == shotFrame) break;
    if (options_.frames >= 0 && frames >= options_.frames) break;
    if (options_.seconds >= 0 && engine.time().scaledTime >= options_.seconds) break;
    float dt = kHeadlessFrame;
    if (platform.Windowed()) {
      if (!platform.PumpEvents()) break;
      dt = platform.FrameDelta();
    }
    engine.Frame(dt);
    ++frames;
  }
  if (wantShot && !shotTaken) shoot();
  return shotFailed ? 1 : 0;
}

}  // namespace app
