#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/device/Clock.h"
#include "engine/device/Random.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/loop/Scheduler.h"
#include "engine/loop/Subsystem.h"
#include "engine/loop/Time.h"
#include "engine/scene/Scene.h"

namespace engine {

struct EngineOptions {
  bool headless = true;
  std::uint32_t seed = 1;
  int screenWidth = 540;
  int screenHeight = 960;
};

// The running game: the loaded scene, its clock, sequences and subsystems. One is current at a time.
//
// One frame, in order:
//  1. fixed steps while the scaled-time accumulator holds one (at most 8): FixedUpdate hooks, then each
//     subsystem's FixedStep (physics step, poses written back, contact callbacks);
//  2. main-thread queue, then input (each subsystem's InputPhase: events, UI dispatch);
//  3. Update hooks;
//  4. timed sequences whose wait has run out resume;
//  5. LateUpdate hooks, then each subsystem's AfterLateUpdate (follow camera);
//  6. Draw; destroyed objects are freed; a requested scene load happens.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  static Engine& Current();
  static Engine* CurrentOrNull();

  const EngineOptions& Options() const { return options_; }
  Scene& scene() { return *scene_; }
  TimeState& time() { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  Random& random() { return random_; }
  Clock& clock() { return clock_; }
  MainThreadQueue& mainThread() { return mainThread_; }

  // Subsystems, created by the platform at start (render/Platform.cpp) and run in the order added.
  template <class T, class... Args>
  T& AddSubsystem(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    const std::size_t slot = SubsystemSlot<std::remove_cv_t<T>>();
    if (slot >= subsystemBySlot_.size()) subsystemBySlot_.resize(slot + 1, nullptr);
    subsystemBySlot_[slot] = owned.get();
    subsystems_.push_back(std::move(owned));
    return ref;
  }
  template <class T>
  T* GetSubsystem() const {
    const std::size_t slot = SubsystemSlot<std::remove_cv_t<T>>();
    return slot < subsystemBySlot_.size() ? static_cast<T*>(subsystemBySlot_[slot]) : nullptr;
  }

  // Scenes are registered builders by name.
  void RegisterScene(const std::string& name, std::function<void(Scene&)> builder);
  // Loads now when called outside a frame, otherwise at the end of the current frame.
  void LoadScene(const std::string& name);
  int SceneLoadCount() const { return loadCount_; }

  // Screen size in pixels (the window's drawable size; headless, the configured size).
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height);
  // Screen pixels per point of the window (a CSS pixel in the browser): more than 1 on high-density
  // screens, where sizes meant for a finger grow with it.
  float PixelsPerPoint() const { return pixelsPerPoint_; }
  void SetPixelsPerPoint(float ratio) { pixelsPerPoint_ = ratio > 0.0f ? ratio : 1.0f; }

  // The screen the game's rules see (Device): the window's full height and at most `widest` times as
  // wide as it is high, centred in the window; what lies beside it shows more of the same world. 0 (the
  // default) makes it the whole window.
  void SetWidestScreenAspect(float widest) { widestScreenAspect_ = widest; }
  struct Area {
    int x, y, width, height;  // pixels of the window, origin bottom left
  };
  Area ScreenArea() const;

  // Runs one frame of `unscaledDelta` real seconds.
  void Frame(float unscaledDelta);
  bool InFrame() const { return inFrame_; }

  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

 private:
  void LoadNow(const std::string& name);
  void RunFixedSteps();
  // Each subsystem type's place in subsystemBySlot_, numbered at its first use: asked for many times a
  // frame, a subsystem is found without comparing type names.
  template <class T>
  static std::size_t SubsystemSlot() {
    static const std::size_t slot = slotsGiven_++;
    return slot;
  }
  static inline std::atomic<std::size_t> slotsGiven_{0};

  EngineOptions options_;
  Engine* previous_ = nullptr;
  std::unique_ptr<Scene> scene_;
  TimeState time_;
  Scheduler scheduler_;
  Random random_;
  Clock clock_;
  MainThreadQueue mainThread_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::vector<Subsystem*> subsystemBySlot_;
  std::map<std::string, std::function<void(Scene&)>> builders_;
  std::string pendingLoad_;
  int loadCount_ = 0;
  int screenWidth_ = 540;
  int screenHeight_ = 960;
  float pixelsPerPoint_ = 1.0f;
  float widestScreenAspect_ = 0.0f;
  bool inFrame_ = false;
  bool quitRequested_ = false;
};

}  // namespace engine
