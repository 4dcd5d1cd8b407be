/*
 * Polls the gameplay flags each late frame and turns the jump count into a sign text. An empty
 * text stands for "no sign", so one string carries both whether to show and what to show. The
 * sign's own message serves as the memory of what was last shown.
 */
#include "game/play/RubberWearSign.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/play/Gameplay.h"
#include "game/presentation/PlaySign.h"

namespace game {

namespace {
constexpr const char* kLeft = "\u25CF";  // a jump left
constexpr const char* kUsed = "\u25CB";  // a jump used

// How many whole counts lie below `bound`.
int CountsBelow(float bound) { return std::max(0, static_cast<int>(std::ceil(bound))); }
}  // namespace

// With maxJumps 2.5 the counts 0, 1 and 2 lie below it, so after one jump two are left.
int RubberWearSign::JumpsLeft(int made, float maxJumps) { return std::max(0, CountsBelow(maxJumps) - made); }

std::string RubberWearSign::Reading(int made, float maxJumps) {
  if (made <= 0) return "";
  const int left = JumpsLeft(made, maxJumps);
  // Taken from the total rather than from `made`, so jumps beyond the limit add no further rings.
  const int used = std::max(0, CountsBelow(maxJumps) - left);
  std::string reading;
  for (int i = 0; i < left; ++i) reading += kLeft;
  for (int i = 0; i < used; ++i) reading += kUsed;
  if (left == 1) reading += std::string("\n") + kLastJump;
  if (left == 0) reading += std::string("\n") + kWornOut;
  return reading;
}

void RubberWearSign::Start() { Game = gameObject().scene().FindObjectOfType<GameAssets>(); }

void RubberWearSign::LateUpdate() {
  if (!Game || !Game->play || !Game->settings || !sign) return;
  const Gameplay& play = *Game->play;
  // currentStage is tested here because Show dereferences it below.
  const bool held = !Game->settings->isEnableInGameTutorial && !play.moved && !play.EnableGameOver &&
                    !play.isGameOver && Game->currentStage;
  const std::string reading = held ? Reading(play.jumpCount, Game->settings->maxJumps) : "";
  if (reading.empty()) {
    if (sign->Showing()) sign->Hide();
    return;
  }
  if (reading == sign->Message()) return;
  sign->Show(reading, *Game->currentStage);
}

}  // namespace game
