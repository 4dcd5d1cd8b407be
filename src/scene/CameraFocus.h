#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {
class CircleCollider2D;
class Transform;
}  // namespace engine

namespace game {
class GameAssets;
}

namespace scene {

struct PlayedPair;

// The follow camera's damping once faded in (approximate seconds to catch up with the point).
inline constexpr float kFollowDamping = 0.6f;

// What the follow camera aims at: a point that frames the slingshot the character plays from and the
// next one, fully and above the banner strip, and keeps the character in view. Across, it stands halfway
// between the two; up and down it goes with the character as far as both slingshots stay framed, and
// past that only to keep the character on screen. A landing moves it on to the next pair quickly and
// smoothly; a new game or a new scene puts it there at once.
class CameraFocus : public engine::Component {
 public:
  // Room kept around the slingshots and the character, in world units.
  float margin = 0.5f;
  // At rest the view's centre stands this far above the character, so a throw has sky to rise into and
  // the slingshots sit below the middle of the screen.
  float lookUp = 2.2f;
  // Scaled seconds in which the point covers two thirds of the way to where it should be.
  float smoothing = 0.06f;
  // A jump this long or longer (a new game's layout) is made at once.
  float snapDistance = 25.0f;

  void OnCreate() override;
  void Start() override;
  void LateUpdate() override;

  // Where the point should be now, from the game's state and the pair in play (world units).
  engine::Vector3 Wanted(const PlayedPair& pair) const;

 private:
  game::GameAssets* game_ = nullptr;
  // The character's circle, found once it is there (asked every frame for its radius).
  mutable const engine::CircleCollider2D* characterShape_ = nullptr;
  engine::Transform* anchor_ = nullptr;  // the stage the offset is kept from
  engine::Vector2 offset_{};             // the point, from that stage
  bool arrivedBefore_ = false;           // the character had arrived in a stage in this game
};

}  // namespace scene
