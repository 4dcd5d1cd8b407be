#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

// A short message on the play page beside something in the world (the character, a slingshot): a label
// that follows that point on screen wherever the camera goes. It shows until hidden, or for a few
// seconds of real time, so a sign given while the game stands still still reads.
class PlaySign : public engine::Component {
 public:
  engine::Vector2 offset{};  // reference pixels from the point, on screen

  // `seconds` 0 keeps it until Hide.
  void Show(const std::string& message, const engine::Transform& at, float seconds = 0.0f);
  void Hide();
  bool Showing() const;
  std::string Message() const;

  void Start() override;
  void LateUpdate() override;

 private:
  void Follow();

  engine::Text* label_ = nullptr;
  const engine::Transform* at_ = nullptr;
  double hideAt_ = 0.0;  // unscaled time; 0: never
};

}  // namespace game
