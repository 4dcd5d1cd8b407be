#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace engine {

class AudioClip;

// Plays a clip. The playing state is kept from the clip's length and pitch on the unscaled clock, so it
// is the same with or without a sound device. A source on an inactive object makes no sound.
class AudioSource final : public Component {
 public:
  ~AudioSource() override;
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  bool loop = false;
  // Starts when the scene starts, and again whenever the source is re-enabled after that.
  bool playOnAwake = false;
  // A buzz of this many milliseconds each time it starts, where the device has one (Haptics); 0 for
  // none. It comes and goes with the sound: an inactive source buzzes no more than it sounds.
  int vibrationMs = 0;

  float Pitch() const { return pitch_; }
  // Takes effect at once, also on a playing source.
  void SetPitch(float pitch);
  // Starts from the beginning (a playing source restarts). Does nothing while inactive or disabled,
  // or without a clip.
  void Play();
  void Stop();
  // A paused source is not playing; unpaused, it goes on from where it stood. Playing or stopping
  // clears the pause.
  void SetPaused(bool paused);
  bool IsPaused() const { return paused_; }
  bool IsPlaying() const;
  int PlayCount() const { return playCount_; }  // how many times it started (for tests)

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Seconds of the clip played so far, at the time of `startedAt_`.
  double ClipPosition() const;

  float pitch_ = 1.0f;
  double startedAt_ = -1.0;    // unscaled time of the last start or pitch change, -1 when stopped
  double playedBefore_ = 0.0;  // clip seconds played before `startedAt_`
  int playCount_ = 0;
  bool paused_ = false;
  unsigned voice_ = 0;  // the sound device's source, if any
};

}  // namespace engine
