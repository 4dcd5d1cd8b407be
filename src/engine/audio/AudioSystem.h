#pragma once

#include <memory>
#include <vector>

#include "engine/loop/Subsystem.h"

namespace engine {

class AudioClip;
class AudioSource;

// The sound device: OpenAL Soft where one opens, otherwise a silent backend. Sources keep their playing
// state themselves, so the game behaves the same either way.
class AudioSystem : public Subsystem {
 public:
  // Opens the default device when `openDevice` (windowed and not --mute); a missing device is silent.
  explicit AudioSystem(bool openDevice);
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;
  ~AudioSystem() override;

  static AudioSystem* Current();
  bool HasDevice() const;

  // The global mute switch (the M key): silences the device without touching any playing state.
  bool Muted() const { return muted_; }
  void SetMuted(bool muted);
  void ToggleMute() { SetMuted(!muted_); }

  // Device side of AudioSource. Voices are indices + 1 into the pool; 0 is none.
  unsigned StartVoice(const AudioSource& owner, const std::shared_ptr<AudioClip>& clip, unsigned hint);
  void StopVoice(const AudioSource& owner, unsigned voice);
  void SetVoicePitch(const AudioSource& owner, unsigned voice, float pitch);
  void PauseVoice(const AudioSource& owner, unsigned voice, bool paused);
  // Whether the device is playing the source right now (false on the silent backend).
  bool DevicePlaying(const AudioSource& source) const;

  // Keeps device volumes in step with the sources' volume fields.
  void AfterLateUpdate() override;
  // Frees the device copies of clips nothing holds any more.
  void AfterSceneLoad() override;

  struct Device;

 private:
  std::unique_ptr<Device> device_;
  bool muted_ = false;
};

}  // namespace engine
