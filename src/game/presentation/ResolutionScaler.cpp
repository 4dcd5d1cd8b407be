/*
 * Keeps the visible world width constant on screens of differing shape and eases the follow
 * camera's settings over time. FindViewrig supplies the virtual camera and its transposer, and
 * LateUpdate does nothing until a transposer has been found. Each frame then checks the screen
 * size first, moves the damping and last shrinks the dead zone. The public switches only set
 * flags, which take effect in a later LateUpdate, while SnapToPosition writes to the transposer
 * directly.
 */
#include "game/presentation/ResolutionScaler.h"

#include "engine/device/Device.h"
#include "engine/device/Log.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"
#include "game/core/Format.h"
#include "game/core/GameAssets.h"
#include "game/core/Lookup.h"

namespace game {

void ResolutionScaler::Start() {
  engine::Log::Info("Script: ResolutionScaler loaded.");
  Game = gameObject().scene().FindObjectOfType<GameAssets>();
  FindViewrig();
}

void ResolutionScaler::FindViewrig() {
  // The start-up sequence sizes the cameras before this component's own start.
  if (!Game) Game = gameObject().scene().FindObjectOfType<GameAssets>();
  engine::GameObject* viewrig = gameObject().scene().Find(Game->nme_Viewrig);
  if (!viewrig) {
    // The earlier camera pointers are left as they were when the lookup fails.
    LogLookupFailureOnce("no active " + Game->nme_Viewrig);
    return;
  }
  vc_Camera = ComponentChecked<engine::VirtualCamera>(&viewrig->transform(), "VirtualCamera");
  vc_Transposer = vc_Camera ? vc_Camera->Framing() : nullptr;
}

void ResolutionScaler::LateUpdate() {
  if (!vc_Transposer) return;
  // The window can change shape at any time (a resize, full screen): the sizing follows, and does
  // nothing while the screen stays as it was.
  AdjustScreenResolution();
  LerpDampingToPosition();
  FollowCharacter();
}

void ResolutionScaler::AdjustScreenResolution() {
  const float height = static_cast<float>(engine::Device::ScreenHeight());
  const float width = static_cast<float>(engine::Device::ScreenWidth());
  if (screenHeight == height && screenWidth == width) return;
  engine::Log::Info("Updating Camera size");
  screenHeight = height;
  screenWidth = width;
  FindViewrig();
  // Dividing by the aspect ratio lets height vary while width stays fixed. At the defaults a
  // 1920x1080 screen gives 1920 / 1.778 / 250 = 4.32, and a 4:3 screen gives 5.76.
  const float size = static_cast<float>(horizontalResolution) / (width / height) / static_cast<float>(PixelUnits);
  if (engine::Camera* main = engine::Camera::Main()) main->orthographicSize = size;
  if (vc_Camera) vc_Camera->lensOrthographicSize = size;
}

void ResolutionScaler::LerpDampingToPosition() {
  engine::FramingTransposer& framing = *vc_Transposer;
  if (DampingTransitionEnabled) {
    // Reaching the end value both stops the fade and rewinds its timer, so the next fade in starts
    // from zero elapsed time. The fade out below works the same way with its own timer.
    if (framing.horizontalDamping == damping) {
      timeDelta_2 = 0.0f;
      return;
    }
    timeDelta_2 += engine::Time::DeltaTime();
    // The blend depends on elapsed time, not on the current damping: at the defaults, 0.5 s gives
    // a factor of 0.4 and a damping of 1.2.
    const float v = engine::Mathf::Lerp(0.0f, damping, timeDelta_2 * dampingLerp);
    framing.horizontalDamping = v;
    framing.verticalDamping = v;
    return;
  }
  if (framing.horizontalDamping == 0.0f) {
    timeDelta_1 = 0.0f;
    return;
  }
  timeDelta_1 += engine::Time::DeltaTime();
  const float v = engine::Mathf::Lerp(damping, 0.0f, timeDelta_1 * dampingLerp);
  framing.horizontalDamping = v;
  framing.verticalDamping = v;
}

void ResolutionScaler::FollowCharacter() {
  if (!isFollowCharacter) return;
  engine::FramingTransposer& framing = *vc_Transposer;
  if (framing.deadZoneHeight != 0.0f) {
    timeDelta_3 += engine::Time::DeltaTime();
    // Starts from the current height, so the shrinking speeds up as the factor grows. With steps
    // of 0.1 s and the default rate, a height of 1 becomes 0.92, then 0.92 x 0.84 = 0.773.
    framing.deadZoneHeight = engine::Mathf::Lerp(framing.deadZoneHeight, 0.0f, timeDelta_3 * dampingLerp);
    return;
  }
  isFollowCharacter = false;
  timeDelta_3 = 0.0f;
}

void ResolutionScaler::toggleDamping(bool isEnabled) { DampingTransitionEnabled = isEnabled; }

void ResolutionScaler::EnableViewrig(bool Enabled) {
  engine::Log::Info("Setting Viewrig status to [" + FormatBool(Enabled) + "]");
  isFollowCharacter = true;
}

void ResolutionScaler::SnapToPosition() {
  if (!vc_Transposer) FindViewrig();
  if (!vc_Transposer) return;
  // Zero damping takes away the follow lag; while the transition is enabled, the following updates
  // fade it back in from here.
  vc_Transposer->horizontalDamping = 0.0f;
  vc_Transposer->verticalDamping = 0.0f;
}

}  // namespace game
