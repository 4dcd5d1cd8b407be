#include "app/Bot.h"

#include <algorithm>
#include <cmath>

#include "app/StateDump.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Transform.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/play/Gameplay.h"
#include "game/scoring/ScoreManager.h"

namespace app {

namespace {

constexpr float kDragRadius = 220.0f;  // pixels between the press and the finger at full drag
// The launch speed a full force gives in one fixed step: force x 0.02 / mass.
constexpr float kStepSeconds = 0.02f;

engine::InputSystem& Input(engine::Engine& engine) { return *engine.GetSubsystem<engine::InputSystem>(); }

game::GameAssets* Game(engine::Engine& engine) { return engine.scene().FindObjectOfType<game::GameAssets>(); }

bool Shown(engine::Engine& engine, const std::string& name) {
  engine::GameObject* go = engine.scene().Find(name);
  return go != nullptr;
}

}  // namespace

void Bot::Act(engine::Engine& engine) {
  const std::string page = VisiblePageName(engine);
  if (page != lastPage_) {
    // Give each page a moment, as a person would.
    waitFrames_ = 20 + static_cast<int>(random_() % 20);
    lastPage_ = page;
    if (page != "GamePlay" && pressed_) Release(engine);
    phase_ = Phase::Idle;
  }
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  if (page == "GamePlay")
    Play(engine);
  else
    OnMenus(engine, page);
}

void Bot::OnMenus(engine::Engine& engine, const std::string& page) {
  if (page == "Home") {
    reported_ = false;
    Input(engine).Click("btn_HomePlay");
  } else if (page == "GameOver") {
    ReportGameOver(engine);
    Input(engine).Click("btn_GameOverRestart");
    reported_ = false;
  } else if (page == "Continue") {
    // Without a video to watch, go back home once the offer has run out.
    if (Shown(engine, "btn_ContinueHome")) Input(engine).Click("btn_ContinueHome");
    if (!reported_) ReportGameOver(engine);
  } else if (page == "Pause") {
    Input(engine).Click("btn_PauseResume");
  }
  waitFrames_ = 30;
}

void Bot::ReportGameOver(engine::Engine& engine) {
  if (reported_) return;
  reported_ = true;
  ++gamesEnded_;
  game::GameAssets* game = Game(engine);
  if (!game || !game->score || !onGameEnded) return;
  const game::ScoreManager& s = *game->score;
  onGameEnded("game " + std::to_string(gamesEnded_) + ": score " + std::to_string(s.score) + ", landings " +
              std::to_string(landingsThisGame_) + ", skips " + std::to_string(s.TotalSkipped) + ", perfects " +
              std::to_string(s.TotalPerfect) + ", combos " + std::to_string(s.TotalCombo) + ", coins earned " +
              std::to_string(s.TotalPointsEarned));
}

}  // namespace app

namespace app {

void Bot::Press(engine::Engine& engine, engine::Vector2 at) {
  Input(engine).PointerDown(at);
  pressAt_ = at;
  pointer_ = at;
  pressed_ = true;
  holdFrames_ = 0;
}

// Drags so that the direction from the finger back to the press leans by the tilt of this strength:
// the guide angle is -50 degrees times the strength.
void Bot::DragTo(engine::Engine& engine, float strength) {
  const float touchAngle = (90.0f - 50.0f * std::clamp(strength, 0.0f, 1.0f)) * engine::Mathf::Deg2Rad;
  const float radius = strength <= 0.0f ? 0.0f : kDragRadius;
  const engine::Vector2 target{pressAt_.x - radius * std::cos(touchAngle), pressAt_.y - radius * std::sin(touchAngle)};
  // A few pixels of hand wobble.
  const float wobble = static_cast<float>(random_() % 5) - 2.0f;
  pointer_ = {target.x + wobble, target.y - wobble};
  Input(engine).PointerMove(pointer_);
}

void Bot::Release(engine::Engine& engine) {
  Input(engine).PointerUp(pointer_);
  pressed_ = false;
}

void Bot::FollowTutorial(engine::Engine& engine, int step) {
  // The tutorial shows what it wants: hold in step 1, let go when told, lean fully right in step 4.
  const bool panel1 = Shown(engine, "inst_Step1");
  const bool panel2 = Shown(engine, "inst_Step2");
  const bool panel3 = Shown(engine, "inst_Step3");
  if (panel2) {
    if (pressed_) Release(engine);
    return;
  }
  if ((panel1 || step == 1) && !pressed_) {
    Press(engine, {270, 380});
    return;
  }
  if ((panel3 || step == 4 || step == 5) && !pressed_) {
    Press(engine, {300, 420});
    return;
  }
  if ((step == 4 || step == 5) && pressed_) {
    // Touch angle 40.5 degrees: a guide angle within a degree of the full tilt.
    const float a = 40.5f * engine::Mathf::Deg2Rad;
    pointer_ = {pressAt_.x - kDragRadius * std::cos(a), pressAt_.y - kDragRadius * std::sin(a)};
    Input(engine).PointerMove(pointer_);
  }
}

float Bot::PlanStrength(engine::Engine& engine) const {
  game::GameAssets* game = Game(engine);
  const engine::Transform* current = game->currentStage;
  if (!current || !game->trans_SlingshotsParent) return 0.0f;
  const engine::Vector3 here = current->Position();
  // The next stage ahead: the nearest one to the right.
  float bestDx = 1e9f;
  float dy = 0.0f;
  for (engine::Transform* stage : game->trans_SlingshotsParent->Children()) {
    const engine::Vector3 p = stage->Position();
    const float dx = p.x - here.x;
    if (dx > 1.0f && dx < bestDx) {
      bestDx = dx;
      dy = p.y - here.y;
    }
  }
  if (bestDx > 1e8f) return 0.0f;
  const game::GameSettings& settings = *game->settings;
  const float mass = game->rb2d_Character->Mass();
  const float g = 9.81f;
  // Launch speeds of one step of force, plus the upward speed the rubber gives at release.
  const float vy = settings.jumpForce * kStepSeconds / mass + 3.0f;
  const float vxFull = settings.moveForce * kStepSeconds / mass;
  // Time to come back down to the target's band (a little above it, to drop in).
  const float rise = dy + 0.3f;
  const float disc = vy * vy - 2.0f * g * rise;
  if (disc < 0.0f) return -1.0f;  // out of reach: pump first
  const float t = (vy + std::sqrt(disc)) / g;
  const float strength = bestDx / (vxFull * t);
  if (strength > 1.0f) return -1.0f;
  return std::max(strength, 0.1f);
}

void Bot::Play(engine::Engine& engine) {
  game::GameAssets* game = Game(engine);
  if (!game || !game->play || !game->rb2d_Character) return;
  const game::Gameplay& play = *game->play;
  if (game->score->score > lastScore_) {
    ++landingsThisGame_;
    pumps_ = 0;
  }
  if (game->score->score < lastScore_) landingsThisGame_ = 0;
  lastScore_ = game->score->score;

  if (game->settings->isEnableInGameTutorial && game->settings->isGameTutorialStarted) {
    FollowTutorial(engine, game->settings->gameTutorialStage);
    return;
  }
  const float vy = game->rb2d_Character->Velocity().y;
  const bool canAct = play.EnableJump && !play.Jumped;
  if (!pressed_) {
    // Press while the character sinks into the rubber, ready to let go on the way up.
    if (canAct && vy < -0.5f) {
      strength_ = PlanStrength(engine);
      if (strength_ < 0.0f) {
        // Pump with straight jumps while the rubber has jumps to spare.
        const bool spare = static_cast<float>(play.jumpCount) + 2.0f < game->settings->maxJumps;
        strength_ = (pumps_ < 3 && spare) ? 0.0f : 1.0f;
        if (strength_ == 0.0f) ++pumps_;
      }
      Press(engine, {260.0f + static_cast<float>(random_() % 40), 380.0f + static_cast<float>(random_() % 40)});
    }
  } else {
    ++holdFrames_;
    if (holdFrames_ == 2 && strength_ > 0.0f) DragTo(engine, strength_);
    // Let go as the rubber throws the character up: once the upward speed stops growing.
    const bool rising = vy > 1.0f && vy < previousVy_;
    if ((holdFrames_ > 3 && rising) || holdFrames_ > 240 || !play.EnableJump) Release(engine);
  }
  previousVy_ = vy;
}

}  // namespace app
