/*
 * Looks up the effect groups once in StartScript, then answers each request by playing a named
 * child of a group. Groups with several recordings go through RandomVariant, the others straight
 * through Source. A source that comes back null is skipped, so the request stays silent. Muting
 * works on whole nodes, not on single sources.
 */
#include "game/presentation/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/device/Log.h"
#include "engine/device/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameAssets.h"
#include "game/core/Lookup.h"
#include "game/persistence/GameData.h"

namespace game {

namespace {

void Play(engine::AudioSource* source) {
  if (source) source->Play();
}

}  // namespace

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
  // Only a stored 0 has an effect here; with another value the node keeps the state it already
  // has.
  if (Game->data->GetInt(SavedFields::isSoundsOn) == 0) ToggleSound(false);
  if (Game->data->GetInt(SavedFields::isMusicOn) == 0) ToggleMusic(false);
}

engine::AudioSource* AudioManager::Source(engine::Transform* group, const std::string& name) {
  return ComponentChecked<engine::AudioSource>(FindChecked(group, {name}), "AudioSource");
}

// The children must be named prefix1, prefix2 and so on without gaps, because the number is drawn
// from the child count: three children under Jumps give Jump1, Jump2 or Jump3.
engine::AudioSource* AudioManager::RandomVariant(engine::Transform* group, const std::string& prefix) {
  if (!group) return nullptr;
  const int n = engine::Random::Global().RangeInclusive(1, group->ChildCount());
  return Source(group, prefix + std::to_string(n));
}

void AudioManager::Jump() { Play(RandomVariant(audioJump, "Jump")); }

void AudioManager::Leap() { Play(RandomVariant(audioLeap, "Wee")); }

void AudioManager::EarnedScore() { Play(Source(audioEarnScore, "Earned")); }

void AudioManager::ShowComment(int PitchMultiplier) {
  engine::AudioSource* comment = Source(audioEarnScore, "Comment");
  if (!comment) return;
  // A multiplier of 1 gives pitch 1.0 and 5 gives 1.2; from 11 on it stays at 1.5.
  comment->SetPitch(std::min(0.95f + 0.05f * static_cast<float>(PitchMultiplier), 1.5f));
  comment->Play();
}

void AudioManager::WaterSplash() {
  // One splash at a time: a splash asked for while one plays is dropped.
  if (curWaterSplash && curWaterSplash->IsPlaying()) return;
  curWaterSplash = RandomVariant(audioWaterSplash, "Splash");
  Play(curWaterSplash);
}

void AudioManager::PlatformCollission() {
  engine::AudioSource* thud = Source(audioPlatform, "Collission");
  // A thud still sounding is left to finish, so quick repeated contacts do not restart it.
  if (thud && !thud->IsPlaying()) thud->Play();
}

void AudioManager::BrokenSlingShot() { Play(Source(audioSlingshot, "Broken")); }

void AudioManager::BuyUpgrades() { Play(Source(audioUpgrades, "Buy")); }

void AudioManager::ButtonClick() { Play(Source(audioButton, "Click")); }

// The effect groups were all found under this node, so one switch covers them.
void AudioManager::ToggleSound(bool Enabled) { Game->trans_audioFX->gameObject().SetActive(Enabled); }

void AudioManager::ToggleMusic(bool Enabled) { Game->trans_audioBG->gameObject().SetActive(Enabled); }

}  // namespace game
