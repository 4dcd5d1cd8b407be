#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A sound loaded from an Ogg Vorbis file: mono or stereo 16-bit samples. A clip loaded by path keeps only its
// format and length after loading, and reads its samples again when the sound device first needs them:
// without a device (headless, muted) they are never held.
class AudioClip {
 public:
  AudioClip(std::string path, std::vector<std::int16_t> samples, int channels, int sampleRate)
      : path_(std::move(path)),
        samples_(std::move(samples)),
        channels_(channels),
        sampleRate_(sampleRate),
        length_(channels > 0 && sampleRate > 0 ? static_cast<double>(samples_.size()) / channels / sampleRate : 0.0) {}
  AudioClip(std::string path, std::int64_t frames, int channels, int sampleRate,
            std::function<std::vector<std::int16_t>()> read)
      : path_(std::move(path)),
        read_(std::move(read)),
        channels_(channels),
        sampleRate_(sampleRate),
        length_(sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0) {}
  const std::string& Path() const { return path_; }
  const std::vector<std::int16_t>& Samples() const {
    if (read_) samples_ = std::exchange(read_, nullptr)();
    return samples_;
  }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  // Length in seconds at pitch 1.
  double Length() const { return length_; }
  unsigned backendBuffer = 0;  // the sound device's copy, if any

 private:
  std::string path_;
  mutable std::vector<std::int16_t> samples_;
  mutable std::function<std::vector<std::int16_t>()> read_;  // until the samples are read
  int channels_;
  int sampleRate_;
  double length_;
};

}  // namespace engine
