// GameAnimation: the character's body helpers, the slide onto a stage it landed on and the operations that
// still or freeze its rigid bodies.
#include "game/presentation/GameAnimation.h"

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/play/Gameplay.h"

namespace game {

namespace {

// Rounds to one decimal place in double precision, ties to even.
double RoundOneDecimal(float v) { return std::nearbyint(static_cast<double>(v) * 10.0) / 10.0; }

void StillBodies(engine::Rigidbody2D* root) {
  for (auto* body : root->gameObject().GetComponentsInChildren<engine::Rigidbody2D>()) {
    body->SetVelocity({0.0f, 0.0f});
    body->SetAngularVelocity(0.0f);
  }
}

}  // namespace

// Runs from LateUpdate on every UpdateFrameSkipper-th frame, and does work only while EnableLerp
// is set. Each pass moves x part of the way to the stage, until the two agree or the character has
// moved off.
void GameAnimation::RealignCharacter() {
  if (!EnableLerp) return;
  engine::Transform* character = Game->trans_Character;
  engine::Rigidbody2D* body = Game->rb2d_Character;
  const engine::Vector3 local = character->LocalPosition();
  const float stageX = Game->currentStage->LocalPosition().x;
  // Compared to one decimal, since a lerp may never land exactly on its target: 1.96 and 2.04 both
  // round to 2.0 and end the slide.
  if (RoundOneDecimal(local.x) == RoundOneDecimal(stageX) || Game->play->moved) {
    timeDelta_1 = 0.0f;
    RemoveCharacterXVelocity();
    body->SetConstraints(engine::RigidbodyConstraints2D::FreezePositionX);
    EnableLerp = false;
    return;
  }
  timeDelta_1 += engine::Time::DeltaTime();
  const engine::Vector3 target{stageX, local.y, local.z};
  // DeltaTime covers one frame but this runs once per UpdateFrameSkipper frames, hence the factor.
  // The fraction also grows with upward speed; at zero vertical speed it is 0 and x stays put.
  const float t = timeDelta_1 * Game->settings->lerpSpeed * static_cast<float>(Game->settings->UpdateFrameSkipper) *
                  (body->Velocity().y / 100.0f);
  character->SetLocalPosition(engine::Mathf::Lerp(local, target, t));
  // Sideways velocity would otherwise carry the body against the slide.
  RemoveCharacterXVelocity();
}

void GameAnimation::RemoveCharacterXVelocity() {
  engine::Rigidbody2D* body = Game->rb2d_Character;
  // The vertical part is kept, so a bounce goes on undisturbed.
  body->SetVelocity({0.0f, body->Velocity().y});
}

void GameAnimation::RemoveCharacterAllVelocity() {
  Game->rb2d_Character->SetVelocity({0.0f, 0.0f});
  Game->rb2d_Character->SetAngularVelocity(0.0f);
  // The character is also set upright, as stopping the spin alone would leave it tilted.
  Game->trans_Character->SetEulerAngles({0.0f, 0.0f, 0.0f});
}

void GameAnimation::RemoveCharacterPartsVelocity() {
  if (!Enabled()) return;
  StillBodies(Game->rb2d_Character);
}

void GameAnimation::FreezeCharacterMoveMovement(bool enabled) {
  // The body turns kinematic for either value of `enabled`, which decides only whether the
  // velocities are cleared as well.
  Game->rb2d_Character->SetKinematic(true);
  if (enabled) StillBodies(Game->rb2d_Character);
}

}  // namespace game
