/*
 * Drives the game one frame at a time and swaps scenes between frames. Frame turns the real delta
 * into scaled and unscaled time, then passes control through fixed steps, posted work, input,
 * updates, sequences and drawing in a set order. A load asked for during a frame waits in
 * pendingLoad_ until that order has finished, so the running hooks keep their scene. The current
 * engine is one shared pointer that the constructor, destructor and Frame each set, with the
 * earlier value put back by the latter two, so engines can nest.
 */
#include "engine/loop/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/device/Log.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
}  // namespace

Engine::Engine(EngineOptions options)
    : options_(options),
      previous_(g_current),
      scene_(std::make_unique<Scene>("")),
      random_(options.seed),
      screenWidth_(options.screenWidth),
      screenHeight_(options.screenHeight) {
  g_current = this;
}

// Becomes current first, so teardown hooks that ask for the current engine reach this one. The
// scene goes while the subsystems still exist, and subsystems are then popped from the back,
// newest first.
Engine::~Engine() {
  g_current = this;
  for (auto& s : subsystems_) s->BeforeSceneUnload();
  scene_->DestroyAll();
  scene_.reset();
  scheduler_.Clear();
  while (!subsystems_.empty()) subsystems_.pop_back();
  g_current = previous_;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

void Engine::RegisterScene(const std::string& name, std::function<void(Scene&)> builder) {
  builders_[name] = std::move(builder);
}

// A second request in the same frame replaces the first, and an unknown name is noticed only when
// the load happens.
void Engine::LoadScene(const std::string& name) {
  if (inFrame_)
    pendingLoad_ = name;
  else
    LoadNow(name);
}

void Engine::LoadNow(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    Log::Error("No scene named " + name);
    return;
  }
  for (auto& s : subsystems_) s->BeforeSceneUnload();
  auto next = std::make_unique<Scene>(name);
  // Survivors have to move out before DestroyAll empties the old scene.
  scene_->HandOverSurvivors(*next);
  scene_->DestroyAll();
  scene_ = std::move(next);
  ++loadCount_;
  // The new scene is already in scene_ here, so a builder or hook that asks the engine for its
  // scene gets the new one.
  it->second(*scene_);
  scene_->CallCreateHooks();
  for (auto& s : subsystems_) s->AfterSceneLoad();
  scene_->CallStartHooks();
}

void Engine::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

// A 1000 x 960 window with a widest aspect of 0.75 gives a width of 720 and x = (1000 - 720) / 2 =
// 140. A 540 x 960 window is already narrower, so the clamp keeps all 540.
Engine::Area Engine::ScreenArea() const {
  int width = screenWidth_;
  if (widestScreenAspect_ > 0.0f)
    width = std::clamp(static_cast<int>(std::lround(static_cast<float>(screenHeight_) * widestScreenAspect_)), 1,
                       screenWidth_);
  return {(screenWidth_ - width) / 2, 0, width, screenHeight_};
}

void Engine::RunFixedSteps() {
  time_.fixedAccumulator += time_.deltaTime;
  int steps = 0;
  const double step = time_.fixedDeltaTime;
  // The 1e-9 keeps a step from slipping a frame through rounding. With 0.02 s steps, a frame of
  // 0.05 s runs two and carries 0.01 s. At time scale 3, a 0.1 s frame adds 0.3 s: eight steps use
  // 0.16 and the other 0.14 is cut to 0.02.
  while (time_.fixedAccumulator + 1e-9 >= step && steps < time_.maxFixedStepsPerFrame) {
    time_.inFixedStep = true;
    scene_->RunFixedUpdate();
    for (auto& s : subsystems_) s->FixedStep(time_.fixedDeltaTime);
    time_.inFixedStep = false;
    time_.fixedAccumulator -= step;
    ++steps;
  }
  // Past the limit the remaining time is dropped rather than carried into ever longer catch-ups.
  if (steps == time_.maxFixedStepsPerFrame) time_.fixedAccumulator = std::min(time_.fixedAccumulator, step);
}

void Engine::Frame(float unscaledDelta) {
  Engine* saved = g_current;
  g_current = this;
  inFrame_ = true;
  // Runs before the clock moves, so these hooks still read the previous frame's times.
  scene_->CallStartHooks();
  // A negative delta counts as 0, and a 2 s stall as 0.1 s with the default limit. Both clocks are
  // built from this clamped value.
  time_.unscaledDeltaTime = std::clamp(unscaledDelta, 0.0f, time_.maxUnscaledDelta);
  time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
  time_.unscaledTime += time_.unscaledDeltaTime;
  time_.scaledTime += time_.deltaTime;
  ++time_.frameCount;

  RunFixedSteps();
  mainThread_.Drain();
  for (auto& s : subsystems_) s->InputPhase();
  scene_->RunUpdate();
  scheduler_.ResumeDue(time_.scaledTime, time_.unscaledTime);
  scene_->RunLateUpdate();
  for (auto& s : subsystems_) s->AfterLateUpdate();
  for (auto& s : subsystems_) s->Draw();
  scene_->FlushDestroyed();
  inFrame_ = false;
  if (!pendingLoad_.empty()) {
    const std::string name = std::exchange(pendingLoad_, {});
    LoadNow(name);
  }
  g_current = saved;
}

}  // namespace engine
