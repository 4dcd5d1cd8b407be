#pragma once

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class GameAssets;
class GameData;

// The boost's countdown away from the play page: a plate shown while the boost runs, with the time left
// as the boost's own countdown writes it. Where the plate stands in for the boost's offer, the offer
// shows exactly when the plate does not, so the place is never empty.
class BoostIndicator : public engine::Component {
 public:
  engine::GameObject* plate = nullptr;  // a child shown while the boost runs
  engine::Text* countdown = nullptr;    // on the plate
  engine::GameObject* offer = nullptr;  // the offer whose place the plate takes, if any

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Show(bool running);

  GameAssets* Game = nullptr;
  GameData* data_ = nullptr;
};

}  // namespace game
