#include <gtest/gtest.h>

#include <vector>

#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameAssets.h"
#include "game/presentation/ResolutionScaler.h"

namespace {

// The main camera, the follow camera "Viewrig" and the scaler, with the follow camera's damping and dead
// zone authored as given.
class PresentationCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Scene& s = engine.scene();
    s.CreateObject("Registry").AddComponent<game::GameAssets>();
    camera = &s.CreateObject("Main Camera").AddComponent<engine::Camera>();
    engine::GameObject& viewrig = s.CreateObject("Viewrig");
    framing = &viewrig.AddComponent<engine::FramingTransposer>();
    vcam = &viewrig.AddComponent<engine::VirtualCamera>();
    framing->horizontalDamping = 0.0f;
    framing->verticalDamping = 0.0f;
    framing->deadZoneHeight = 0.0f;
    scaler = &s.CreateObject("Resolution").AddComponent<game::ResolutionScaler>();
    s.CallCreateHooks();
  }

  // Runs frames for `seconds` at 60 per second and returns the horizontal damping after each.
  std::vector<float> Run(float seconds) {
    std::vector<float> values;
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
      engine.Frame(1.0f / 60.0f);
      EXPECT_EQ(framing->verticalDamping, framing->horizontalDamping);
      values.push_back(framing->horizontalDamping);
    }
    return values;
  }

  engine::Engine engine;
  engine::Camera* camera = nullptr;
  engine::VirtualCamera* vcam = nullptr;
  engine::FramingTransposer* framing = nullptr;
  game::ResolutionScaler* scaler = nullptr;
};

TEST_F(PresentationCamera, SizesBothCamerasToAFixedViewWidth) {
  struct Case {
    int width;
    int height;
    float size;
  };
  for (const Case& c : {Case{1080, 1920, 13.653333f}, Case{1920, 1080, 4.32f}, Case{540, 960, 13.653333f}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    engine.SetScreenSize(c.width, c.height);
    scaler->AdjustScreenResolution();
    EXPECT_FLOAT_EQ(camera->orthographicSize, c.size);
    EXPECT_FLOAT_EQ(vcam->lensOrthographicSize, c.size);
    EXPECT_EQ(scaler->screenWidth, static_cast<float>(c.width));
    EXPECT_EQ(scaler->screenHeight, static_cast<float>(c.height));
    EXPECT_NEAR(2.0f * camera->orthographicSize * static_cast<float>(c.width) / static_cast<float>(c.height), 15.36f,
                1e-4)
        << "the view is 15.36 units across";
  }
}

TEST_F(PresentationCamera, TheFirstSizingHappensWhateverTheScreenAndRepeatsOnlyOnAChange) {
  // The remembered size starts at 0, so even the configured screen gets sized on the first call.
  engine.SetScreenSize(1080, 1920);
  camera->orthographicSize = vcam->lensOrthographicSize = 5.0f;
  scaler->AdjustScreenResolution();
  EXPECT_FLOAT_EQ(camera->orthographicSize, 13.653333f);

  camera->orthographicSize = vcam->lensOrthographicSize = 5.0f;
  scaler->AdjustScreenResolution();
  EXPECT_EQ(camera->orthographicSize, 5.0f) << "same screen: nothing changes";
  EXPECT_EQ(vcam->lensOrthographicSize, 5.0f);
}

TEST_F(PresentationCamera, DampingFadesAlongFixedLinesWithTheirOwnClocks) {
  // Fading in from 0: v = 3 * min(1, 0.8 t); full after 1.25 s.
  std::vector<float> up = Run(0.5f);
  EXPECT_NEAR(up.front(), 3.0f * 0.8f / 60.0f, 1e-5);
  EXPECT_NEAR(up.back(), 1.2f, 1e-4);
  for (std::size_t i = 1; i < up.size(); ++i) EXPECT_GT(up[i], up[i - 1]);

  // Cut short: the fade-out runs from `damping` down its own line, so the value jumps up first.
  scaler->toggleDamping(false);
  std::vector<float> down = Run(0.25f);
  EXPECT_NEAR(down.front(), 3.0f * (1.0f - 0.8f / 60.0f), 1e-4);
  EXPECT_NEAR(down.back(), 2.4f, 1e-4);

  // Resumed: the fade-in continues from its own 0.5 s.
  scaler->toggleDamping(true);
  std::vector<float> resumed = Run(1.0f / 60.0f);
  EXPECT_NEAR(resumed.front(), 3.0f * 0.8f * (0.5f + 1.0f / 60.0f), 1e-4);
  std::vector<float> rest = Run(1.0f);
  EXPECT_EQ(rest.back(), 3.0f);

  // The fade-out kept its 0.25 s from the cut: it reaches exactly 0 one second later, and stays.
  scaler->toggleDamping(false);
  std::vector<float> out = Run(0.95f);
  EXPECT_NEAR(out.back(), 3.0f * (1.0f - 0.8f * 1.2f), 1e-3);
  out = Run(0.1f);
  EXPECT_EQ(out.back(), 0.0f);
  out = Run(0.5f);
  EXPECT_EQ(out.back(), 0.0f);
  // Completed, its clock starts over: the next fade-out takes the full 1.25 s.
  scaler->toggleDamping(true);
  Run(1.3f);
  scaler->toggleDamping(false);
  EXPECT_GT(Run(1.2f).back(), 0.0f);
  EXPECT_EQ(Run(0.1f).back(), 0.0f);
}

TEST_F(PresentationCamera, SnapToPositionZeroesTheDampingAtOnce) {
  framing->horizontalDamping = framing->verticalDamping = 2.0f;
  scaler->SnapToPosition();
  EXPECT_EQ(framing->horizontalDamping, 0.0f);
  EXPECT_EQ(framing->verticalDamping, 0.0f);
}

TEST_F(PresentationCamera, DeadZoneCollapsesToExactlyZeroAndIsNotRestored) {
  framing->horizontalDamping = framing->verticalDamping = 3.0f;  // keep the fades idle
  engine.Frame(1.0f / 60.0f);
  framing->deadZoneHeight = 0.4f;
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(framing->deadZoneHeight, 0.4f) << "nothing happens before EnableViewrig";

  scaler->EnableViewrig(false);  // the argument only goes into the log
  float previous = framing->deadZoneHeight;
  int frames = 0;
  while (framing->deadZoneHeight != 0.0f && frames < 200) {
    engine.Frame(1.0f / 60.0f);
    EXPECT_LT(framing->deadZoneHeight, previous);
    previous = framing->deadZoneHeight;
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0, 1.25, 0.02) << "t = elapsed * 0.8 reaches 1 after 1.25 s";

  // The collapse has ended: a new height stays.
  engine.Frame(1.0f / 60.0f);
  framing->deadZoneHeight = 0.3f;
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(framing->deadZoneHeight, 0.3f);

  // Started on a zero height, it simply ends.
  framing->deadZoneHeight = 0.0f;
  scaler->EnableViewrig(true);
  engine.Frame(1.0f / 60.0f);
  framing->deadZoneHeight = 0.3f;
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(framing->deadZoneHeight, 0.3f);
}

}  // namespace
