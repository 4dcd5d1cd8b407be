#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A sound loaded from a WAV file: mono or stereo 16-bit samples.
class AudioClip {
 public:
  AudioClip(std::string path, std::vector<std::int16_t> samples, int channels, int sampleRate)
      : path_(std::move(path)), samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {}
  const std::string& Path() const { return path_; }
  const std::vector<std::int16_t>& Samples() const { return samples_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  // Length in seconds at pitch 1.
  double Length() const {
    return channels_ > 0 && sampleRate_ > 0 ? static_cast<double>(samples_.size()) / channels_ / sampleRate_ : 0.0;
  }
  unsigned backendBuffer = 0;  // the sound device's copy, if any

 private:
  std::string path_;
  std::vector<std::int16_t> samples_;
  int channels_;
  int sampleRate_;
};

}  // namespace engine
