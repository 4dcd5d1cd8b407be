/*
 * Checks how an orthographic camera maps screen pixels to world points and back, and which camera
 * Camera::Main picks. Each mapping case builds an engine with its own screen size, maps a screen
 * point to the world and feeds the result back, so the two directions are tested against each
 * other. The Main test changes one scene step by step and asks again after each change.
 */
#include <gtest/gtest.h>

#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"

using engine::Camera;
using engine::Engine;
using engine::GameObject;
using engine::Vector3;

namespace {

struct ViewCase {
  const char* name;
  int width, height;
  // Half the view's height in world units; the width follows from the screen's shape.
  float size;
  Vector3 eye;
  Vector3 screen;  // z: distance in front of the camera
  Vector3 world;
};

class CameraMapping : public ::testing::TestWithParam<ViewCase> {};

TEST_P(CameraMapping, MapsScreenToWorldAndBack) {
  const ViewCase c = GetParam();
  Engine engine({true, 1, c.width, c.height});
  Camera& camera = engine.scene().CreateObject("Camera").AddComponent<Camera>();
  camera.orthographicSize = c.size;
  camera.transform().SetPosition(c.eye);

  // In LandscapeQuarter one pixel is 2 * 4.32 / 1080 = 0.008 units. Screen x 480 is 480 pixels
  // left of the middle, so x = 1 - 3.84 = -2.84. Screen y counts upwards: 810 is 270 above the
  // middle, so y = 1 + 2.16 = 3.16.
  const Vector3 world = camera.ScreenToWorldPoint(c.screen);
  EXPECT_NEAR(world.x, c.world.x, 1e-4f);
  EXPECT_NEAR(world.y, c.world.y, 1e-4f);
  EXPECT_NEAR(world.z, c.world.z, 1e-4f);
  const Vector3 back = camera.WorldToScreenPoint(world);
  EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
  EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
  EXPECT_NEAR(back.z, c.screen.z, 1e-4f);
}

// Portrait 1080x1920 with size 13.653333 shows 15.36 units across; landscape 1920x1080 with 4.32 too.
INSTANTIATE_TEST_SUITE_P(
    PortraitAndLandscape, CameraMapping,
    ::testing::Values(
        ViewCase{"PortraitCentre", 1080, 1920, 13.653333f, {0, 0, -10}, {540, 960, 10}, {0, 0, 0}},
        ViewCase{"PortraitBottomLeft", 1080, 1920, 13.653333f, {0, 0, -10}, {0, 0, 10}, {-7.68f, -13.653333f, 0}},
        ViewCase{
            "PortraitTopRightMoved", 1080, 1920, 13.653333f, {3, -2, -10}, {1080, 1920, 10}, {10.68f, 11.653333f, 0}},
        ViewCase{"LandscapeBottomLeft", 1920, 1080, 4.32f, {0, 0, -10}, {0, 0, 10}, {-7.68f, -4.32f, 0}},
        ViewCase{"LandscapeQuarter", 1920, 1080, 4.32f, {1, 1, -10}, {480, 810, 5}, {-2.84f, 3.16f, -5}},
        ViewCase{"SmallPortrait", 540, 960, 5.0f, {0, 0, 0}, {270, 0, 0}, {0, -5, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraMain, IsTheFirstEnabledCameraOnAnActiveObject) {
  Engine engine;
  auto& scene = engine.scene();
  EXPECT_EQ(Camera::Main(), nullptr);
  GameObject& off = scene.CreateObject("Off");
  off.AddComponent<Camera>();
  off.SetActive(false);
  Camera& disabled = scene.CreateObject("Disabled").AddComponent<Camera>();
  disabled.SetEnabled(false);
  Camera& live = scene.CreateObject("Live").AddComponent<Camera>();
  scene.CreateObject("Later").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), &live);
  // The choice is not remembered: once enabled, the camera created earlier takes over from `live`.
  disabled.SetEnabled(true);
  EXPECT_EQ(Camera::Main(), &disabled);
  // No frame runs before the next check, so a destroyed camera has to drop out at once.
  scene.Destroy(disabled.gameObject());
  EXPECT_EQ(Camera::Main(), &live);
  off.SetActive(true);
  EXPECT_EQ(Camera::Main(), off.GetComponent<Camera>());
}

}  // namespace
