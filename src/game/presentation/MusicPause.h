#pragma once

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace game {

// Holds the music while the game is paused and while the window is in the background, and lets it go on
// from where it stood afterwards. On the music's group, so switched-off music stays off.
class MusicPause : public engine::Component {
 public:
  engine::GameObject* pausePage = nullptr;  // set by the scene

  bool Held() const;
  void LateUpdate() override;
};

}  // namespace game
