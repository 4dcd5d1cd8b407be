#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace game {

class GameData;

// A sign on every page while the game makes no sound: muted with the M key, or with both the sounds and
// the music switched off in the settings.
class MuteSign : public engine::Component {
 public:
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  GameData* data_ = nullptr;
  engine::Image* image_ = nullptr;
  bool switchesOff_ = false;  // both sounds and music off
};

}  // namespace game
