/*
 * Declares the component that other code asks for a sound by event, such as a jump or a purchase,
 * without handling audio sources itself. StartScript must come before the other calls, since they
 * use the nodes it looks up.
 */
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Transform;
class AudioSource;
}  // namespace engine

namespace game {

class GameAssets;

// Plays the sound effects and switches the effects and the music on and off.
class AudioManager : public engine::Component {
 public:
  GameAssets* Game = nullptr;

  void StartScript();

  void Jump();
  void Leap();
  void EarnedScore();
  void ShowComment(int PitchMultiplier);
  void WaterSplash();
  void PlatformCollission();
  void BrokenSlingShot();
  void BuyUpgrades();
  void ButtonClick();

  void ToggleSound(bool Enabled);
  void ToggleMusic(bool Enabled);

 private:
  void InitSounds();
  static engine::AudioSource* Source(engine::Transform* group, const std::string& name);
  static engine::AudioSource* RandomVariant(engine::Transform* group, const std::string& prefix);

  // Group nodes found under Game->trans_audioFX by StartScript; they belong to the scene.
  engine::Transform* audioJump = nullptr;
  engine::Transform* audioLeap = nullptr;
  engine::Transform* audioEarnScore = nullptr;
  engine::Transform* audioWaterSplash = nullptr;
  engine::Transform* audioPlatform = nullptr;
  engine::Transform* audioSlingshot = nullptr;
  engine::Transform* audioUpgrades = nullptr;
  engine::Transform* audioButton = nullptr;
  // The splash picked last, kept so that WaterSplash can tell whether it still plays.
  engine::AudioSource* curWaterSplash = nullptr;
};

}  // namespace game
