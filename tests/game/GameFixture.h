#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/render/Platform.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/persistence/GameData.h"
#include "game/world/StageGenerator.h"
#include "scene/SceneRegistry.h"

namespace testing_support {

// The real scene "Main", headless and seeded, on a fixed clock and a memory-only store. Steps frames of
// 1/60 s, drives the pointer in screen pixels (origin bottom left, 540 x 960), clicks buttons by name
// through the UI, and reads labels and saved fields by name.
class GameFixture : public ::testing::Test {
 protected:
  static constexpr double kStartClock = 1.8e9;  // 2027-01-15, well inside 32-bit time stamps
  static constexpr float kFrame = 1.0f / 60.0f;

  // Tests may preset the store (for example a saved record) before calling Boot.
  void SetUp() override { engine::KeyValueStore::SetDefault(&store_); }
  void TearDown() override {
    platform_.reset();
    engine_.reset();
    engine::KeyValueStore::SetDefault(nullptr);
  }

  // Builds the engine and loads "Main" with the UTC clock at `clock`. Called by tests (or by a derived
  // SetUp).
  void Boot(std::uint32_t seed = 1, double clock = kStartClock) { BootWindow(540, 960, seed, clock); }
  // The same on a screen of `width` x `height` pixels.
  void BootWindow(int width, int height, std::uint32_t seed = 1, double clock = kStartClock) {
    BootOn(seed, clock, {true, true, false, width, height});
  }
  // The same in a real (muted) window on SDL's dummy video driver, whose events each step handles: for
  // what comes through SDL itself, such as game controllers.
  void BootInDummyWindow(int width, int height, std::uint32_t seed = 1) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    BootOn(seed, kStartClock, {false, true, false, width, height});
    ::unsetenv("SDL_VIDEODRIVER");
  }

  engine::Engine& Engine() { return *engine_; }
  engine::Scene& Scene() { return engine_->scene(); }
  game::GameAssets& Game() { return *Scene().FindObjectOfType<game::GameAssets>(); }
  engine::KeyValueStore& Store() { return store_; }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      if (platform_->Windowed()) platform_->PumpEvents();
      engine_->Frame(kFrame);
      engine_->clock().Advance(kFrame);
    }
  }
  // Steps until `seconds` of scaled game time have passed (at least one frame).
  void StepScaled(double seconds) {
    const double until = engine_->time().scaledTime + seconds;
    do Step();
    while (engine_->time().scaledTime + 1e-9 < until && engine_->time().timeScale > 0.0f);
  }
  void StepSeconds(double realSeconds) { Step(static_cast<int>(realSeconds * 60.0 + 0.5)); }
  template <class Pred>
  bool StepUntil(Pred pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      Step();
    }
    return pred();
  }

  // The pointer acts in the input phase of the next frame.
  void Press(float x, float y) {
    Input().PointerDown({x, y});
    Step();
  }
  void Move(float x, float y) {
    Input().PointerMove({x, y});
    Step();
  }
  void Release(float x, float y) {
    Input().PointerUp({x, y});
    Step();
  }
  void Tap(float x = 270, float y = 480) {
    Press(x, y);
    Release(x, y);
  }
  // Clicks a visible button by object name or slash path; false when no visible button was hit.
  bool Click(const std::string& name) {
    bool hit = false;
    Input().Click(name, [&hit](bool ok) { hit = ok; });
    Step();
    return hit;
  }

  // Between Boot and the first frame (before the character first arrives in its stage): lays the stages
  // out again with the second one `dx` ahead of the first, at its height. A fresh layout puts it 8.7
  // ahead, which takes a pump; a full slide from rest lands 6 to 8 ahead.
  void SetSecondStage(float dx) {
    ASSERT_EQ(engine_->time().frameCount, 0) << "the character arrives in its stage at the first frame";
    game::GameSettings& settings = *Game().settings;
    settings.firstStage = {settings.baseStage.x + dx, settings.baseStage.y, 0.0f};
    Game().stage->Reload();
  }
  static constexpr float kSlideFromRestDx = 7.0f;

  // After Boot, as on any launch after the first game: the second stage `secondStageDx` ahead (0 for the
  // fresh layout), the first frame run, and the tutorial done.
  void AsAPlayedLaunch(float secondStageDx = 0.0f) {
    if (secondStageDx > 0.0f) SetSecondStage(secondStageDx);
    Step();
    Game().data->SetInt("isTutorOn", 0);
    Game().settings->isEnableInGameTutorial = false;
  }
  void BootPlayed(float secondStageDx = 0.0f) {
    Boot();
    AsAPlayedLaunch(secondStageDx);
  }

  // The first object with this name, or the object at this slash path, active or not.
  engine::GameObject* Object(const std::string& name) {
    if (name.find('/') != std::string::npos) return Scene().FindPath(name);
    for (const auto& go : Scene().Objects())
      if (!go->IsDestroyed() && go->Name() == name) return go.get();
    return nullptr;
  }
  std::string Text(const std::string& name) {
    engine::GameObject* go = Object(name);
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : "<no label " + name + ">";
  }
  int Saved(const std::string& field) { return Game().data->GetInt(field); }
  bool Visible(const std::string& name) {
    engine::GameObject* go = Object(name);
    return go && go->ActiveInHierarchy();
  }
  // The visible page's name without "Page_", or "" when none shows.
  std::string VisiblePage() {
    engine::GameObject* pages = Scene().FindPath("Canvas/Pages");
    if (!pages) return "";
    for (engine::Transform* page : pages->transform().Children())
      if (page->gameObject().ActiveSelf()) return page->gameObject().Name().substr(5);
    return "";
  }

 protected:
  engine::InputSystem& Input() { return *engine_->GetSubsystem<engine::InputSystem>(); }

 private:
  void BootOn(std::uint32_t seed, double clock, engine::PlatformOptions options) {
    engine_ =
        std::make_unique<engine::Engine>(engine::EngineOptions{options.headless, seed, options.width, options.height});
    engine_->clock().SetFixed(clock);
    platform_ = std::make_unique<engine::Platform>(*engine_, options);
    scene::RegisterScenes(*engine_);
    engine_->LoadScene(scene::kMainSceneName);
  }

  engine::KeyValueStore store_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Platform> platform_;
};

}  // namespace testing_support
