#pragma once

#include "engine/scene/Component.h"

namespace game {

class GameAssets;

// The arrival trigger of a stage: tells the gameplay controller when the character arrives.
class GO_StageDetector final : public engine::Component {
 public:
  GameAssets* Game = nullptr;

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
