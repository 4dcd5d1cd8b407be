#include "engine/render/VirtualCamera.h"

#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Damping leaves 1% of the distance after `damping` seconds.
constexpr float kLogResidual = 4.6051702f;  // ln(100)

float Damped(float delta, float damping, float dt) {
  if (damping <= 0.0f) return delta;
  if (dt <= 0.0f) return 0.0f;
  return delta * (1.0f - std::exp(-kLogResidual * dt / damping));
}

// How far the camera must move along one axis so that the target's screen fraction `at` comes back
// inside the dead zone of `zone` (a fraction of the screen) around `aim`; `span` is the visible extent.
float OutsideDeadZone(float at, float aim, float zone, float span) {
  const float half = zone * 0.5f;
  if (at > aim + half) return (at - aim - half) * span;
  if (at < aim - half) return (at - aim + half) * span;
  return 0.0f;
}

}  // namespace

FramingTransposer* VirtualCamera::Framing() const { return gameObject().GetComponent<FramingTransposer>(); }

Vector2 VirtualCamera::VisibleSize() const {
  // Framing is of the game's screen, which the window centres: the camera's eye is its centre too.
  const float height = 2.0f * lensOrthographicSize;
  const Engine* engine = Engine::CurrentOrNull();
  if (!engine) return {height * 0.5625f, height};
  const Engine::Area area = engine->ScreenArea();
  return {height * static_cast<float>(area.width) / static_cast<float>(area.height), height};
}

Vector2 VirtualCamera::Correction() const {
  if (!follow) return {};
  const FramingTransposer* f = Framing();
  const float aimX = f ? f->screenX : 0.5f;
  const float aimY = f ? f->screenY : 0.5f;
  const Vector2 span = VisibleSize();
  const Vector3 eye = transform().Position();
  const Vector3 target = follow->Position();
  const float atX = 0.5f + (target.x - eye.x) / span.x;
  const float atY = 0.5f + (target.y - eye.y) / span.y;
  return {OutsideDeadZone(atX, aimX, f ? f->deadZoneWidth : 0.0f, span.x),
          OutsideDeadZone(atY, aimY, f ? f->deadZoneHeight : 0.0f, span.y)};
}

void VirtualCamera::Step(float dt) {
  const Vector2 move = Correction();
  const FramingTransposer* f = Framing();
  const float dx = Damped(move.x, f ? f->horizontalDamping : 0.0f, dt);
  const float dy = Damped(move.y, f ? f->verticalDamping : 0.0f, dt);
  if (dx != 0.0f || dy != 0.0f) transform().Translate({dx, dy, 0.0f});
  Drive();
}

void VirtualCamera::SnapToTarget() {
  if (follow) {
    // Without a dead zone the target lands exactly on the framing point.
    const FramingTransposer* f = Framing();
    const Vector2 span = VisibleSize();
    const Vector3 eye = transform().Position();
    const Vector3 target = follow->Position();
    const float aimX = f ? f->screenX : 0.5f;
    const float aimY = f ? f->screenY : 0.5f;
    transform().SetPosition({target.x - (aimX - 0.5f) * span.x, target.y - (aimY - 0.5f) * span.y, eye.z});
  }
  Drive();
}

void VirtualCamera::Drive() const {
  Camera* main = Camera::Main();
  if (!main) return;
  const Vector3 eye = transform().Position();
  Transform& t = main->transform();
  const Vector3 old = t.Position();
  if (old.x != eye.x || old.y != eye.y) t.SetPosition({eye.x, eye.y, old.z});
  main->orthographicSize = lensOrthographicSize;
}

}  // namespace engine
