/*
 * Reports to the gameplay controller which stage the main character has reached, using the
 * GameAssets found in Start.
 */
#include "game/play/GO_StageDetector.h"

#include "engine/device/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/GameAssets.h"
#include "game/play/Gameplay.h"

namespace game {

void GO_StageDetector::Start() {
  engine::Log::Info("StageDetector script started");
  Game = gameObject().scene().FindObjectOfType<GameAssets>();
}

// Keeps no record of earlier entries, so each one by the character calls StartStage again.
void GO_StageDetector::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().Tag() != Game->tag_MainCharacter) return;
  // The detector sits two levels below its stage.
  Game->play->StartStage(transform().Parent()->Parent());
}

}  // namespace game
