#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class GameData;

// Keeps the coin balance label on its object equal to the saved coins, whatever changes them, and
// floats a short "+N" sign up beside it when they rise while it is on screen.
class CoinBalance : public engine::Component {
 public:
  static constexpr double kGainSeconds = 1.6;  // unscaled: the sign moves while the game stands still
  static constexpr float kGainRise = 60.0f;    // reference pixels

  // A hidden label beside the balance for the rise (set by the scene).
  engine::Text* gainSign = nullptr;

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void CoinsChanged(int coins);
  void EndGain();

  GameData* data_ = nullptr;
  engine::Text* label_ = nullptr;
  int shown_ = 0;
  double gainSince_ = -1.0;  // negative while no sign shows
  engine::RectTransform* signRect_ = nullptr;
  engine::Vector2 signMin_{}, signMax_{};  // the sign's offsets at rest
};

}  // namespace game
