#pragma once

#include "engine/scene/Component.h"

namespace engine {
class VirtualCamera;
class FramingTransposer;
}  // namespace engine

namespace game {

class GameAssets;

// Sizes the cameras to a fixed view width, fades the follow damping in and out, and collapses the
// follow camera's dead zone once play starts.
class ResolutionScaler : public engine::Component {
 public:
  GameAssets* Game = nullptr;
  int horizontalResolution = 1920;
  int PixelUnits = 250;
  // The screen size of the last sizing. Starting at 0 makes the first AdjustScreenResolution size the
  // cameras whatever the screen, instead of keeping the authored sizes.
  float screenHeight = 0.0f;
  float screenWidth = 0.0f;
  float damping = 3.0f;
  float dampingLerp = 0.8f;

  void Start() override;
  void LateUpdate() override;

  void AdjustScreenResolution();
  void toggleDamping(bool isEnabled);
  void EnableViewrig(bool Enabled);
  void SnapToPosition();

 private:
  void FindViewrig();
  void LerpDampingToPosition();
  void FollowCharacter();

  engine::VirtualCamera* vc_Camera = nullptr;
  engine::FramingTransposer* vc_Transposer = nullptr;
  bool DampingTransitionEnabled = true;
  float timeDelta_1 = 0.0f;
  float timeDelta_2 = 0.0f;
  float timeDelta_3 = 0.0f;
  bool isFollowCharacter = false;
};

}  // namespace game
