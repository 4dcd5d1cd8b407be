#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace engine {

class Text;

// A short message over every page for a few seconds of real time: what the player must know whatever
// shows, such as progress that cannot be saved. Messages may be posted from any thread, even before the
// scene exists; the newest one shows. The component sits on an object that stays active; it shows and
// hides the panel it is given, whose Text carries the message.
class Notice : public Component {
 public:
  static constexpr float kShowSeconds = 7.0f;

  static void Post(std::string message);
  // The newest message posted (for tests and the state dump), "" when none.
  static std::string Latest();

  Notice(GameObject* panel, Text* label) : panel_(panel), label_(label) {}
  void Start() override;
  void Update() override;
  // Shows a message posted since the last one shown, now rather than at the next Update; false when
  // there is none.
  bool ShowPosted();

 private:
  GameObject* panel_;
  Text* label_;
  double hideAt_ = 0.0;
};

}  // namespace engine
