#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace scene {

// The settings page's full-screen button: a press enters or leaves full screen, and the caption says
// which it is now, whatever changed it (F11, or the browser's own Escape or back gesture).
class FullscreenSwitch : public engine::Component {
 public:
  static constexpr const char* kOn = "FULL SCREEN: ON";
  static constexpr const char* kOff = "FULL SCREEN: OFF";

  explicit FullscreenSwitch(engine::Text* caption) : caption_(caption) {}
  void Start() override;
  void Update() override;

 private:
  engine::Text* caption_;
};

}  // namespace scene
