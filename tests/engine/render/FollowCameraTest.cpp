/*
 * Checks that a camera driven by a virtual camera frames its target as set: on the framing point,
 * within the dead zone, and at the pace of the damping. The fixture builds a scene with a camera,
 * a target and a rig, and keeps pointers to them. A test changes the framing settings, moves the
 * target, runs frames and reads the camera's position through Eye(). Damping starts at zero here,
 * so a test that wants a gradual follow must set it itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraSystem.h"
#include "engine/render/VirtualCamera.h"

using engine::Camera;
using engine::Engine;
using engine::FramingTransposer;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using engine::VirtualCamera;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A 1000x1000 screen with a lens of size 5: 10 world units each way, 100 pixels per unit.
class FollowCamera : public ::testing::Test {
 protected:
  // The camera system is added before the scene loads. The square screen makes one view fraction
  // mean the same 10-unit span on both axes.
  FollowCamera() : engine({true, 1, 1000, 1000}) {
    engine.AddSubsystem<engine::CameraSystem>();
    engine.RegisterScene("Follow", [this](engine::Scene& s) {
      GameObject& cam = s.CreateObject("Camera");
      cam.transform().SetPosition({0, 0, -10});
      camera = &cam.AddComponent<Camera>();
      target = &s.CreateObject("Target").transform();
      GameObject& rig = s.CreateObject("Viewrig");
      rig.transform().SetPosition({0, 0, -10});
      vc = &rig.AddComponent<VirtualCamera>();
      framing = &rig.AddComponent<FramingTransposer>();
      vc->follow = target;
      vc->lensOrthographicSize = 5.0f;
      framing->horizontalDamping = 0.0f;
      framing->verticalDamping = 0.0f;
    });
    // The builder above runs during this call, so the pointers it fills are ready when a test body
    // starts.
    engine.LoadScene("Follow");
  }
  Vector3 Eye() const { return camera->transform().Position(); }

  Engine engine;
  // Non-owning pointers to the objects of the loaded scene, set by its builder.
  Camera* camera = nullptr;
  Transform* target = nullptr;
  VirtualCamera* vc = nullptr;
  FramingTransposer* framing = nullptr;
};

TEST_F(FollowCamera, WithoutDampingPutsTheTargetOnTheFramingPointInTheSameFrame) {
  framing->screenX = 0.25f;
  framing->screenY = 0.6f;
  target->SetPosition({7, -3, 0});
  engine.Frame(kFrame);
  // The target sits a quarter of the 10-unit view from the left and 60% up.
  EXPECT_NEAR(Eye().x, 7 + 2.5f, 1e-4f);
  // Screen fractions count from the bottom left: 0.6 is 0.1 of the view above centre, or 1 unit,
  // so the camera sits 1 unit below the target at -4.
  EXPECT_NEAR(Eye().y, -3 - 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Eye().z, -10.0f);
  EXPECT_NEAR(camera->WorldToScreenPoint(target->Position()).x, 250.0f, 1e-2f);
}

TEST_F(FollowCamera, DeadZoneHoldsTheCameraUntilTheTargetLeavesIt) {
  framing->deadZoneWidth = 0.4f;  // 4 units: the target may wander 2 units either side
  // 0.2 of the 10-unit view is 2 units, so the target may move 1 unit up or down.
  framing->deadZoneHeight = 0.2f;
  target->SetPosition({1.5f, 0.5f, 0});
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(Eye().x, 0.0f);
  EXPECT_FLOAT_EQ(Eye().y, 0.0f);
  target->SetPosition({3.0f, -2.0f, 0});
  engine.Frame(kFrame);
  // Only far enough to bring the target back to the zone's edge.
  EXPECT_NEAR(Eye().x, 1.0f, 1e-4f);
  // Half the zone's height is 1 unit, so a target at -2 pulls the camera to -1 and no further.
  EXPECT_NEAR(Eye().y, -1.0f, 1e-4f);
}

TEST_F(FollowCamera, DampingCatchesUpInAboutItsSeconds) {
  framing->horizontalDamping = 1.0f;
  framing->verticalDamping = 0.5f;
  target->SetPosition({4, 4, 0});
  engine.Frame(kFrame);
  EXPECT_GT(Eye().x, 0.0f);
  EXPECT_LT(Eye().x, 0.5f);
  // Starts at 1 because one frame has already run, which makes 30 frames in all.
  for (int i = 1; i < 30; ++i) engine.Frame(kFrame);
  // Half a second: vertical damping is done, horizontal about 90% there.
  EXPECT_NEAR(Eye().y, 4.0f, 0.05f);
  // 90% of the 4 units is 3.6; the bounds leave room around it.
  EXPECT_GT(Eye().x, 3.2f);
  EXPECT_LT(Eye().x, 3.9f);
  for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
  EXPECT_NEAR(Eye().x, 4.0f, 0.05f);
}

TEST_F(FollowCamera, StandsStillWhilePausedAndDrivesTheLensSize) {
  framing->horizontalDamping = 1.0f;
  vc->lensOrthographicSize = 8.0f;
  target->SetPosition({4, 0, 0});
  engine::Time::SetTimeScale(0.0f);
  // With a time scale of zero the damped follow makes no progress, yet the lens size must still
  // reach the camera.
  for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(Eye().x, 0.0f);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 8.0f);
}

TEST_F(FollowCamera, SnapsToItsTargetWhenTheSceneLoads) {
  // Only camera is pointed at the new scene; the other fixture pointers still refer to the first
  // one and are not used here.
  engine.RegisterScene("Snap", [this](engine::Scene& s) {
    camera = &s.CreateObject("Camera").AddComponent<Camera>();
    Transform& t = s.CreateObject("Target").transform();
    t.SetPosition({20, 5, 0});
    GameObject& rig = s.CreateObject("Viewrig");
    rig.AddComponent<FramingTransposer>().horizontalDamping = 3.0f;
    VirtualCamera& v = rig.AddComponent<VirtualCamera>();
    v.follow = &t;
  });
  engine.LoadScene("Snap");
  // No frame runs after the load, so the camera must already be in place. The 3-second damping
  // would show up as a lag if it applied to the first placement.
  EXPECT_NEAR(Eye().x, 20.0f, 1e-4f);
  EXPECT_NEAR(Eye().y, 5.0f, 1e-4f);
}

}  // namespace
