#include "game/play/ReleaseCue.h"

#include "engine/loop/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/play/GO_CharacterMovement.h"
#include "game/play/GameControl.h"
#include "game/play/Gameplay.h"
#include "game/presentation/PlaySign.h"

namespace game {

namespace {
// A slide this strong is the full lean (keys and pointer both reach 1 at the full tilt).
constexpr float kFullLean = 0.98f;
}  // namespace

void ReleaseCue::Start() {
  Game = gameObject().scene().FindObjectOfType<GameAssets>();
  if (Game && Game->trans_Character)
    movement_ = Game->trans_Character->gameObject().GetComponent<GO_CharacterMovement>();
  arrow_ = Game && Game->go_Guide ? Game->go_Guide->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (arrow_) plainArrow = arrow_->sprite;
}

bool ReleaseCue::Lit() const { return Game && Game->play && Game->play->EnableJump && !Game->play->Jumped; }

// Held by a slingshot in a running game: not in flight, not counting down, not over.
bool ReleaseCue::InPlayFromStage() const {
  const Gameplay& play = *Game->play;
  return !play.moved && !play.EnableGameOver && !play.isGameOver && engine::Time::TimeScale() > 0.0f &&
         Game->rb2d_Character && !Game->rb2d_Character->IsKinematic();
}

void ReleaseCue::OnRelease() {
  if (!Game || !movement_ || Game->settings->isEnableInGameTutorial || !InPlayFromStage()) return;
  const float lean = Game->control->SwipeRightGetDist(movement_->firstPress,
                                                      {Game->control->GetMousePosX(), Game->control->GetMousePosY()});
  if (Lit()) {
    slide_ = lean;
    if (sign && sign->Message() == kLetGoWhileRising) sign->Hide();
    return;
  }
  if (lean > 0.0f && sign) sign->Show(kLetGoWhileRising, *Game->trans_Character, kSignSeconds);
}

void ReleaseCue::LateUpdate() {
  if (!Game || !Game->play) return;
  const std::shared_ptr<engine::Sprite>& art = Lit() ? litArrow : plainArrow;
  if (arrow_ && art && arrow_->sprite != art) arrow_->SetSprite(art);
  WatchTheFall();
}

void ReleaseCue::WatchTheFall() {
  const Gameplay& play = *Game->play;
  if (play.isGameOver && !wasOver_ && slide_ >= kFullLean && FellShort() && sign)
    sign->Show(kFellShort, *Game->trans_Character, kSignSeconds);
  wasOver_ = play.isGameOver;
  if (!play.moved) slide_ = 0.0f;
}

// Short of the nearest slingshot ahead of the one it left: the world is shifted so that the slingshot
// played from stands at x = 0.
bool ReleaseCue::FellShort() const {
  if (!Game->trans_SlingshotsParent || !Game->currentStage || !Game->trans_Character) return false;
  const float from = Game->currentStage->Position().x;
  float next = 0.0f;
  bool found = false;
  for (const engine::Transform* stage : Game->trans_SlingshotsParent->Children()) {
    const float x = stage->Position().x;
    if (x > from + 1.0f && (!found || x < next)) {
      next = x;
      found = true;
    }
  }
  return found && Game->trans_Character->Position().x < next;
}

}  // namespace game
