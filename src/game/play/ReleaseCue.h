#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class GameAssets;
class GO_CharacterMovement;
class PlaySign;

// What the release moment looks like to the player. The guide arrow is lit while a release would throw
// (the character held in its jump zone and not rising from a jump); a leaning release that does nothing
// says why; a slide at full lean that drops short of the next slingshot says what to do instead.
class ReleaseCue : public engine::Component {
 public:
  static constexpr const char* kLetGoWhileRising = "Let go while your friend rises";
  static constexpr const char* kFellShort = "Too short!\nTap once, then slide on the way up";
  static constexpr float kSignSeconds = 2.5f;

  PlaySign* sign = nullptr;
  std::shared_ptr<engine::Sprite> litArrow;  // the guide arrow's own art is the unlit one

  // Bound to the play area's release ahead of the character's own handlers, so it sees the flags the
  // release will be judged by.
  void OnRelease();
  // Whether a release now would throw.
  bool Lit() const;

  void Start() override;
  void LateUpdate() override;

 private:
  bool InPlayFromStage() const;
  bool FellShort() const;
  void WatchTheFall();

  GameAssets* Game = nullptr;
  GO_CharacterMovement* movement_ = nullptr;
  engine::SpriteRenderer* arrow_ = nullptr;  // the guide arrow's renderer, found once
  std::shared_ptr<engine::Sprite> plainArrow;
  float slide_ = 0.0f;  // strength of the slide in flight, 0 when none
  bool wasOver_ = false;
};

}  // namespace game
