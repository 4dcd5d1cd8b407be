#pragma once

#include "engine/scene/Math.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine

namespace game {
class GameAssets;
}

// Which slingshots the player needs to see, and whether the view shows them: shared by the follow
// camera's aim and by the run figures that measure it.
namespace scene {

// A rectangle in world units.
struct Box {
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  bool Contains(const Box& other) const {
    return other.left >= left && other.right <= right && other.bottom >= bottom && other.top <= top;
  }
};

// The slingshot a stage shows (its wooden frame, the rubber and the cap of its post) in world units.
Box SlingshotBox(const engine::Transform& stage);

// The slingshot the character plays from and the next one ahead of it. Once the character has arrived
// in a stage in this game that is the game's current stage; before (a game's start countdown, a continue
// dropping it in again) the one it hangs over.
struct PlayedPair {
  engine::Transform* current = nullptr;
  engine::Transform* next = nullptr;
};
PlayedPair FindPlayedPair(const game::GameAssets& game);

// What the main camera shows of the world, and the part of it above the banner strip at the bottom.
struct View {
  Box all;
  Box aboveBanner;
};
View CameraView(const engine::Engine& engine);

// The banner strip's share of the screen's height.
inline constexpr float kBannerShare = 130.0f / 1920.0f;

}  // namespace scene
