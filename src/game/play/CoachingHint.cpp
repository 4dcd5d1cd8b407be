#include "game/play/CoachingHint.h"

#include "engine/loop/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/persistence/GameData.h"
#include "game/play/Gameplay.h"
#include "game/presentation/PlaySign.h"
#include "game/scoring/ScoreManager.h"

namespace game {

void CoachingHint::Start() {
  Game = gameObject().scene().FindObjectOfType<GameAssets>();
  progress_.Load();
  if (!Game || !Game->score || !Game->settings) return;
  lastScore_ = Game->score->score;
  lessonBefore_ = Game->settings->isEnableInGameTutorial;
  // Read once: asked every frame, the saved field's getter would log a line a frame.
  bestBefore_ = Game->data && Game->data->GetInt(SavedFields::HighScore) >= kLearntBest;
}

bool CoachingHint::Learnt() const { return progress_.Learnt() || bestBefore_; }

void CoachingHint::LateUpdate() {
  if (!Game || !Game->score || !Game->play) return;
  CountLandings();
  restFor_ = AtRest() ? restFor_ + engine::Time::DeltaTime() : 0.0f;
  if (!sign) return;
  const bool show = restFor_ >= kRestSeconds;
  if (show && !sign->Showing())
    sign->Show(kHint, *Game->trans_Character);
  else if (!show && sign->Message() == kHint)
    sign->Hide();
}

// A point scored in a frame that began outside the lesson is a landing of the player's own; the lesson's
// landing switches the lesson off in the very frame it scores.
void CoachingHint::CountLandings() {
  const int score = Game->score->score;
  if (score > lastScore_ && !lessonBefore_) progress_.CountLanding();
  lastScore_ = score;
  lessonBefore_ = Game->settings->isEnableInGameTutorial;
}

bool CoachingHint::AtRest() const {
  const Gameplay& play = *Game->play;
  const engine::Rigidbody2D* body = Game->rb2d_Character;
  if (Learnt() || Game->settings->isEnableInGameTutorial || Game->settings->isGamePlayPressed || !body) return false;
  if (!play.EnableJump || play.moved || play.EnableGameOver || play.isGameOver || body->IsKinematic()) return false;
  if (engine::Time::TimeScale() <= 0.0f) return false;
  const engine::Vector2 v = body->Velocity();
  return v.x * v.x + v.y * v.y < kRestSpeed * kRestSpeed;
}

}  // namespace game
