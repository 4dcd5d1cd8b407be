#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace game {
class GameAssets;
}

namespace scene {

// A pause sign beside the character while the lesson waits for the finger with the game stopped, so the
// character hanging still in the air reads as paused. It beats gently on real time.
class TutorialPauseMark : public engine::Component {
 public:
  engine::Vector3 offset{0.8f, 0.8f, 0.0f};  // from the character's centre
  float beatsPerSecond = 1.2f;
  float beat = 0.1f;  // how much it swells

  void Start() override;
  void LateUpdate() override;
  // Whether the lesson is waiting now.
  bool Waiting() const;

 private:
  game::GameAssets* game_ = nullptr;
  float clock_ = 0.0f;
};

}  // namespace scene
