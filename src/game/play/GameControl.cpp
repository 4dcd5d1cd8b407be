/*
 * Reads the pointer and turns a drag into a slide strength in three steps: GetTouchAngle measures
 * the drag, GuideAngleOf limits it to the arrow's range, and SwipeRightGetDist divides it by the
 * full tilt. The tutorial's current step can override the measured angle.
 */
#include "game/play/GameControl.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/Format.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"

namespace game {

namespace {
// 360 / (2 pi), as single precision gives it.
constexpr float kRadToDeg = 57.2957763671875f;
}  // namespace

// Must run before the angle methods, which use Game without a null check.
void GameControl::StartScript() {
  engine::Log::Info("Script: GameControl loaded.");
  Game = gameObject().scene().FindObjectOfType<GameAssets>();
}

float GameControl::GetMousePosX() { return engine::Input::MousePosition().x; }

float GameControl::GetMousePosY() { return engine::Input::MousePosition().y; }

float GameControl::GetTouchAngle(engine::Vector2 firstPos, engine::Vector2 /*secondPos*/) {
  GameSettings& settings = *Game->settings;
  const engine::Vector2 cur = engine::Input::MousePosition();
  const float dx = firstPos.x - cur.x;
  const float dy = firstPos.y - cur.y;
  float t = std::atan2(dy, dx) * kRadToDeg;
  // Both offsets must be inside the buffer; 90 then stands for no tilt, as GuideAngleOf turns it
  // into g = 0.
  if (std::fabs(dx) < settings.touchBuffer && std::fabs(dy) < settings.touchBuffer) {
    engine::Log::Info("Inside touch buffer");
    t = 90.0f;
  }
  if (settings.isEnableInGameTutorial) {
    // The tutorial forces a plain jump in its first steps and a full slide in step 6.
    if (settings.gameTutorialStage < TutorialStep::Jumping) t = 90.0f;
    // Used as a touch angle, a full tilt between -90 and 0 puts d between 90 and 180, so
    // GuideAngleOf returns the full tilt and the strength is 1.
    if (settings.gameTutorialStage == TutorialStep::LetGoToSlide) return settings.FullTiltAngle();
  }
  return t;
}

float GameControl::GuideAngleOf(float touchAngle) const {
  // A touch angle of 60 gives d = 30 and g = -30.
  const float d = 90.0f - touchAngle;
  const float g = -d;
  const float upper = Game->settings->StraightUpAngle();
  const float lower = Game->settings->FullTiltAngle();
  if (upper < g) return upper;
  // A drag upwards and to the left (d between 90 and 180) is a full tilt, not straight up.
  if (90.0f < d && d < 180.0f) return lower;
  if (lower > g) return lower;
  return g;
}

float GameControl::SwipeRightGetDist(engine::Vector2 firstPos, engine::Vector2 secondPos) {
  const float angle = GuideAngleOf(GetTouchAngle(firstPos, secondPos));
  float force = angle / Game->settings->FullTiltAngle();
  engine::Log::Info("Force: " + FormatFloat(force) + " | Angle: " + FormatFloat(angle));
  // GO_CharacterMovement::isMoved takes 0 as a jump, so a slight tilt still jumps.
  if (force < 0.1f) force = 0.0f;
  return std::min(force, 1.0f);
}

bool GameControl::Clicked() { return engine::Input::GetMouseButtonDown(0); }

bool GameControl::Released() { return engine::Input::GetMouseButtonUp(0); }

bool GameControl::Pressed(const std::string& code) { return engine::Input::GetKeyDown(code); }

}  // namespace game
