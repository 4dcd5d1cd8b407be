#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/device/Log.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/presentation/Anim_TapToPlay.h"
#include "game/presentation/Anim_WaterSplash.h"

namespace {

class PresentationTapToPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject& go = engine.scene().CreateObject("txt_TapToPlay");
    label = &go.AddComponent<engine::Text>("Tap to play");
    label->color = {0.2f, 0.4f, 0.6f, 1.0f};
    blink = &go.AddComponent<game::Anim_TapToPlay>();
  }
  // One frame of exactly one physics step (0.02 s); returns the label's opacity after it.
  float Step() {
    engine.Frame(0.02f);
    return label->color.a;
  }

  engine::Engine engine;
  engine::Text* label = nullptr;
  game::Anim_TapToPlay* blink = nullptr;
};

TEST_F(PresentationTapToPlay, FadesUpAndDownInAOnePointSixSecondCycleKeepingTheStartColour) {
  engine.scene().CallCreateHooks();
  std::vector<float> alphas;
  for (int i = 0; i < 160; ++i) {
    alphas.push_back(Step());
    EXPECT_EQ(label->color.r, 0.2f);
    EXPECT_EQ(label->color.b, 0.6f);
  }
  // 0.02 per step, up from 0.1. The step that reaches 0.9 already shows one step down, so the top shown
  // is the last rising value below 0.9.
  EXPECT_NEAR(alphas[0], 0.12f, 1e-5);
  std::vector<std::size_t> tops;
  for (std::size_t i = 1; i + 1 < alphas.size(); ++i) {
    EXPECT_NEAR(std::fabs(alphas[i] - alphas[i - 1]), 0.02f, 0.021f) << "step " << i;
    EXPECT_LT(alphas[i], 0.9f);
    if (alphas[i] > alphas[i - 1] && alphas[i + 1] < alphas[i]) {
      tops.push_back(i);
      EXPECT_GT(alphas[i], 0.88f);
      EXPECT_NEAR(alphas[i + 1], 0.88f, 1e-4) << "maxAlpha less one step";
    }
    // The step that ends a fall shows a value at or just below 0.1; the rise then restarts from 0.1.
    if (alphas[i] < alphas[i - 1] && alphas[i + 1] > alphas[i]) {
      EXPECT_NEAR(alphas[i], 0.1f, 0.02f);
      EXPECT_LE(alphas[i], 0.1f + 1e-5f);
      EXPECT_NEAR(alphas[i + 1], 0.12f, 1e-5);
    }
  }
  ASSERT_EQ(tops.size(), 2u);
  EXPECT_NEAR((tops[1] - tops[0]) * 0.02, 1.6, 0.03) << "a cycle of 1.6 s";

  // A colour set by other code is replaced by the start colour at the next step.
  label->color = {1.0f, 0.0f, 0.0f, 1.0f};
  Step();
  EXPECT_EQ(label->color.r, 0.2f);
  EXPECT_EQ(label->color.g, 0.4f);
}

TEST_F(PresentationTapToPlay, StandsStillWithoutPhysicsStepsAndAtZeroSpeed) {
  engine.scene().CallCreateHooks();
  for (int i = 0; i < 7; ++i) Step();
  const float alpha = label->color.a;
  engine::Time::SetTimeScale(0.0f);
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_EQ(label->color.a, alpha) << "no physics steps run while the time scale is 0";
  engine::Time::SetTimeScale(1.0f);
  EXPECT_NE(Step(), alpha);
}

TEST_F(PresentationTapToPlay, AZeroTimerKeepsTheOpacityAtMinAlpha) {
  blink->timerAlpha = 0.0f;
  blink->minAlpha = 0.3f;
  engine.scene().CallCreateHooks();
  for (int i = 0; i < 200; ++i) ASSERT_EQ(Step(), 0.3f) << "step " << i;
}

TEST(PresentationWaterSplashLog, LogsTheLocalX) {
  engine::Engine engine;
  engine::GameObject& parent = engine.scene().CreateObject("Sea");
  parent.transform().SetPosition({10.0f, 0.0f, 0.0f});
  engine::GameObject& go = engine.scene().CreateObject("Splash", &parent.transform());
  go.transform().SetLocalPosition({2.5f, 1.0f, 0.0f});
  auto& splash = go.AddComponent<game::Anim_WaterSplash>();
  engine::Log::Capture(16);
  splash.SplashWater();
  EXPECT_TRUE(engine::Log::Captured("2.5"));
  engine::Log::Capture(0);
}

}  // namespace
