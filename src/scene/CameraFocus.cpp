#include "scene/CameraFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/GameAssets.h"
#include "game/play/Gameplay.h"
#include "scene/SlingshotFraming.h"

namespace scene {

namespace {

// Keeps `centre` within [lo, hi], or halfway when the two cross.
float Within(float centre, float lo, float hi) { return lo <= hi ? std::clamp(centre, lo, hi) : 0.5f * (lo + hi); }

}  // namespace

// In place before the follow camera first snaps to it, and again once the stages are laid out.
void CameraFocus::OnCreate() { Start(); }

void CameraFocus::Start() {
  game_ = gameObject().scene().FindObjectOfType<game::GameAssets>();
  characterShape_ = nullptr;
  anchor_ = nullptr;
  LateUpdate();
}

engine::Vector3 CameraFocus::Wanted(const PlayedPair& pair) const {
  const engine::Vector3 here = transform().Position();
  const engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (!game_ || !game_->trans_Character || !engine) return here;
  const engine::Vector3 character = game_->trans_Character->Position();
  const View view = CameraView(*engine);
  const float halfWidth = 0.5f * (view.all.right - view.all.left);
  const float halfHeight = 0.5f * (view.all.top - view.all.bottom);
  const float banner = view.aboveBanner.bottom - view.all.bottom;
  if (!characterShape_) characterShape_ = game_->trans_Character->gameObject().GetComponent<engine::CircleCollider2D>();
  const float radius = characterShape_ ? characterShape_->Radius() : 0.0f;

  // The slingshots: halfway across, and up and down as far as both stay framed above the banner.
  float x = character.x;
  float y = character.y + lookUp;
  if (pair.current) {
    Box both = SlingshotBox(*pair.current);
    if (pair.next) {
      const Box next = SlingshotBox(*pair.next);
      both = {std::min(both.left, next.left), std::min(both.bottom, next.bottom), std::max(both.right, next.right),
              std::max(both.top, next.top)};
    }
    x = 0.5f * (both.left + both.right);
    y = Within(y, both.top + margin - halfHeight, both.bottom - margin - banner + halfHeight);
  }
  // The character, whatever that costs the slingshots; on the way up, as high as it is going to rise, so
  // that the view is there in time.
  float top = character.y;
  if (const auto* body = game_->rb2d_Character) {
    const float vy = body->Velocity().y;
    const float g =
        engine::PhysicsWorld::Current() ? -engine::PhysicsWorld::Current()->Gravity().y * body->GravityScale() : 0.0f;
    if (vy > 0.0f && g > 0.0f) top += vy * vy / (2.0f * g);
  }
  const float reachX = halfWidth - margin - radius;
  x = std::clamp(x, character.x - reachX, character.x + reachX);
  y = Within(y, top + radius + margin - halfHeight, character.y - radius - margin - banner + halfHeight);
  return {x, y, here.z};
}

void CameraFocus::LateUpdate() {
  const PlayedPair pair = game_ ? FindPlayedPair(*game_) : PlayedPair{};
  const engine::Vector3 wanted = Wanted(pair);
  engine::Transform* stage = pair.current;
  if (!stage) {
    transform().SetPosition(wanted);
    return;
  }
  const engine::Vector3 at = stage->Position();
  // The world shifts at every landing: the point is kept from the slingshot played, and handed on from
  // one to the next by their distance, which the shift leaves alone.
  if (anchor_ && anchor_ != stage) {
    const engine::Vector3 from = anchor_->Position();
    offset_ += engine::Vector2{from.x - at.x, from.y - at.y};
  }
  engine::Vector2 point{at.x + offset_.x, at.y + offset_.y};
  const engine::Vector2 to{wanted.x, wanted.y};
  const engine::Vector2 gap = to - point;
  // A new game or a continue puts the character in place anew: so is the point.
  const bool arrived = game_->play && game_->play->firstJumped;
  const bool reloaded = arrivedBefore_ && !arrived;
  arrivedBefore_ = arrived;
  if (!anchor_ || reloaded || gap.Length() >= snapDistance) {
    point = to;
  } else if (smoothing > 0.0f) {
    point += gap * (1.0f - std::exp(-engine::Time::DeltaTime() / smoothing));
  } else {
    point = to;
  }
  anchor_ = stage;
  offset_ = {point.x - at.x, point.y - at.y};
  transform().SetPosition({point.x, point.y, wanted.z});
}

}  // namespace scene
