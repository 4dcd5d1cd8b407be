#include "game/presentation/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/device/Log.h"
#include "engine/device/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameAssets.h"
#include "game/persistence/GameData.h"

namespace game {

void AudioManager::StartScript() {
  engine::Log::Info("Script: AudioManager loaded.");
  Game = gameObject().scene().FindObjectOfType<GameAssets>();
  engine::Transform* effects = Game->trans_audioFX;
  audioJump = effects->Find("Jumps");
  audioLeap = effects->Find("Wees");
  audioEarnScore = effects->Find("Score");
  audioWaterSplash = effects->Find("WaterSplashes");
  audioPlatform = effects->Find("Platform");
  audioSlingshot = effects->Find("Slingshot");
  audioUpgrades = effects->Find("Upgrades");
  audioButton = effects->Find("Button");
  InitSounds();
}

void AudioManager::InitSounds() {
  if (Game->data->GetInt("isSoundsOn") == 0) ToggleSound(false);
  if (Game->data->GetInt("isMusicOn") == 0) ToggleMusic(false);
}

engine::AudioSource* AudioManager::Source(engine::Transform* group, const std::string& name) {
  return group->Find(name)->gameObject().GetComponent<engine::AudioSource>();
}

engine::AudioSource* AudioManager::RandomVariant(engine::Transform* group, const std::string& prefix) {
  const int n = engine::Random::Global().RangeInclusive(1, group->ChildCount());
  return Source(group, prefix + std::to_string(n));
}

void AudioManager::Jump() { RandomVariant(audioJump, "Jump")->Play(); }

void AudioManager::Leap() { RandomVariant(audioLeap, "Wee")->Play(); }

void AudioManager::EarnedScore() { Source(audioEarnScore, "Earned")->Play(); }

void AudioManager::ShowComment(int PitchMultiplier) {
  engine::AudioSource* comment = Source(audioEarnScore, "Comment");
  comment->SetPitch(std::min(0.95f + 0.05f * static_cast<float>(PitchMultiplier), 1.5f));
  comment->Play();
}

void AudioManager::WaterSplash() {
  // One splash at a time: a splash asked for while one plays is dropped.
  if (curWaterSplash && curWaterSplash->IsPlaying()) return;
  curWaterSplash = RandomVariant(audioWaterSplash, "Splash");
  curWaterSplash->Play();
}

void AudioManager::PlatformCollission() {
  engine::AudioSource* thud = Source(audioPlatform, "Collission");
  if (!thud->IsPlaying()) thud->Play();
}

void AudioManager::BrokenSlingShot() { Source(audioSlingshot, "Broken")->Play(); }

void AudioManager::BuyUpgrades() { Source(audioUpgrades, "Buy")->Play(); }

void AudioManager::ButtonClick() { Source(audioButton, "Click")->Play(); }

void AudioManager::ToggleSound(bool Enabled) { Game->trans_audioFX->gameObject().SetActive(Enabled); }

void AudioManager::ToggleMusic(bool Enabled) { Game->trans_audioBG->gameObject().SetActive(Enabled); }

}  // namespace game
