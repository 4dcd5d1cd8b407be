/*
 * Tracks how far a clip has played from the engine's unscaled clock, and passes starts, stops,
 * pauses and pitch changes on to AudioSystem when there is one. The position is the clip seconds
 * banked in playedBefore_ plus the time since startedAt_ times the pitch. voice_ keeps the number
 * StartVoice returned: it goes back as a hint at the next start, and 0 skips the device calls.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/device/Haptics.h"
#include "engine/loop/Engine.h"

namespace engine {

namespace {
double Now() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->time().unscaledTime : 0.0;
}
}  // namespace

AudioSource::~AudioSource() {
  // The device's voice holds a raw pointer to this source, so it must be let go before the source
  // is destroyed.
  if (voice_ == 0) return;
  if (AudioSystem* audio = AudioSystem::Current()) audio->StopVoice(*this, voice_);
}

void AudioSource::Play() {
  if (!clip || !IsActiveAndEnabled()) return;
  startedAt_ = Now();
  playedBefore_ = 0.0;
  paused_ = false;
  ++playCount_;
  if (AudioSystem* audio = AudioSystem::Current()) voice_ = audio->StartVoice(*this, clip, voice_);
  Haptics::Pulse(vibrationMs);
}

void AudioSource::Stop() {
  startedAt_ = -1.0;
  playedBefore_ = 0.0;
  paused_ = false;
  if (voice_ == 0) return;
  if (AudioSystem* audio = AudioSystem::Current()) audio->StopVoice(*this, voice_);
  voice_ = 0;
}

void AudioSource::SetPaused(bool paused) {
  if (paused == paused_ || (paused && startedAt_ < 0.0)) return;
  paused_ = paused;
  if (paused) {
    // Banked first, because ClipPosition still needs the old startedAt_.
    playedBefore_ = ClipPosition();
    startedAt_ = -1.0;
  } else {
    startedAt_ = Now();
  }
  if (voice_ == 0) return;
  if (AudioSystem* audio = AudioSystem::Current()) audio->PauseVoice(*this, voice_, paused);
}

double AudioSource::ClipPosition() const { return playedBefore_ + (Now() - startedAt_) * pitch_; }

void AudioSource::SetPitch(float pitch) {
  if (startedAt_ >= 0.0) {
    // The time so far ran at the old pitch: 2 s at pitch 1, then 1 s at pitch 2, stands at 4 s.
    playedBefore_ = ClipPosition();
    startedAt_ = Now();
  }
  pitch_ = pitch;
  if (voice_ == 0) return;
  if (AudioSystem* audio = AudioSystem::Current()) audio->SetVoicePitch(*this, voice_, pitch);
}

bool AudioSource::IsPlaying() const {
  if (startedAt_ < 0.0 || !clip) return false;
  // A looping source plays until stopped; at pitch 0 or below the clip stands still.
  if (loop || pitch_ <= 0.0f) return true;
  return ClipPosition() < clip->Length();
}

void AudioSource::Start() {
  if (playOnAwake) Play();
}

void AudioSource::OnEnable() {
  // Before Start the first play is Start's; afterwards re-enabling plays again (music switched back on).
  if (playOnAwake && StartCalled()) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
