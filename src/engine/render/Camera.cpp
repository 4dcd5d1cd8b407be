/*
 * Finds the active camera and converts between screen pixels and world units. Both conversions
 * measure from the screen's centre, where the camera's position lies, and share one scale for x
 * and y, so they undo each other.
 */
#include "engine/render/Camera.h"

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

Vector2 Screen() {
  const Engine* engine = Engine::CurrentOrNull();
  if (!engine) return {540.0f, 960.0f};
  return {static_cast<float>(engine->ScreenWidth()), static_cast<float>(engine->ScreenHeight())};
}

// Screen pixels per world unit: the visible height is twice the orthographic size.
float PixelsPerUnit(const Camera& camera) {
  // Keeps a zero or negative size from dividing by zero or flipping the view.
  const float size = camera.orthographicSize > 0.0f ? camera.orthographicSize : 1e-6f;
  return Screen().y / (2.0f * size);
}

}  // namespace

Camera* Camera::Main() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  // With several active cameras, the first in the registry's order wins.
  for (Component* c : engine->scene().Registered<Camera>())
    if (c->Enabled() && c->gameObject().ActiveInHierarchy()) return static_cast<Camera*>(c);
  return nullptr;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Vector2 size = Screen();
  const float ppu = PixelsPerUnit(*this);
  const Vector3 eye = transform().Position();
  // On a 540 by 960 screen with size 5, a unit is 96 pixels, so x = 366 lies (366 - 270) / 96 = 1
  // unit right of the camera.
  return {eye.x + (screen.x - size.x * 0.5f) / ppu, eye.y + (screen.y - size.y * 0.5f) / ppu, eye.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector2 size = Screen();
  const float ppu = PixelsPerUnit(*this);
  const Vector3 eye = transform().Position();
  return {size.x * 0.5f + (world.x - eye.x) * ppu, size.y * 0.5f + (world.y - eye.y) * ppu, world.z - eye.z};
}

float Camera::ScreenWidth() const { return Screen().x; }
float Camera::ScreenHeight() const { return Screen().y; }

}  // namespace engine
