#pragma once

#include "engine/scene/Component.h"

namespace game {

class GameData;

// A sign on every page while the game makes no sound: muted with the M key, or with both the sounds and
// the music switched off in the settings. The sign is the image or the text on the same object.
class MuteSign : public engine::Component {
 public:
  // Only the key's mute: where the switches show their own state (the settings page).
  bool onlyTheKey = false;

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  GameData* data_ = nullptr;
  engine::Component* sign_ = nullptr;
  bool switchesOff_ = false;  // both sounds and music off
};

}  // namespace game
