/*
 * Mixes sounds by adding into a zeroed buffer, reshapes them in place and encodes the result with
 * libsndfile. Normalize and Saturate scale by the peak of the whole clip, so everything must be
 * mixed in before they run, and a final level holds only if Normalize comes last.
 */
#include "Clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

Clip::Clip(double seconds) : samples_(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f) {}

void Clip::Add(std::size_t i, double v) {
  if (i < samples_.size()) samples_[i] += static_cast<float>(v);
}

// The clip must have at least one sample, as its length is the divisor.
void Clip::AddWrapped(std::size_t i, double v) { samples_[i % samples_.size()] += static_cast<float>(v); }

double Clip::Peak() const {
  float peak = 0.0f;
  for (float s : samples_) peak = std::max(peak, std::abs(s));
  return peak;
}

void Clip::Normalize(double peakDb) {
  const double peak = Peak();
  // A silent clip stays as it is; the gain would divide by zero.
  if (peak <= 0.0) return;
  // For -6 dB and a peak of 2.0 the gain is 0.501 / 2.0, about 0.25.
  const double gain = std::pow(10.0, peakDb / 20.0) / peak;
  for (float& s : samples_) s = static_cast<float>(s * gain);
}

void Clip::Saturate(double drive) {
  // Full scale first, so drive acts alike on quiet and loud mixes: at 1.8, a sample of 0.5 becomes
  // tanh(0.9), about 0.72.
  Normalize(0.0);
  for (float& s : samples_) s = static_cast<float>(std::tanh(drive * s));
}

void Clip::FadeEdges(double inSeconds, double outSeconds) {
  const auto fade = [](double x) { return 0.5 - 0.5 * std::cos(std::numbers::pi * x); };
  const std::size_t in = std::min(samples_.size(), static_cast<std::size_t>(inSeconds * kRate));
  const std::size_t out = std::min(samples_.size(), static_cast<std::size_t>(outSeconds * kRate));
  for (std::size_t i = 0; i < in; ++i) samples_[i] *= static_cast<float>(fade(static_cast<double>(i) / in));
  for (std::size_t i = 0; i < out; ++i) {
    // Counts back from the end, so the very last sample is multiplied by zero.
    samples_[samples_.size() - 1 - i] *= static_cast<float>(fade(static_cast<double>(i) / out));
  }
}

bool Clip::Write(const std::string& path) const {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return false;
  // A mid quality: the clips are short, bright and mono, and the page downloads them all at once.
  double level = kCompressionLevel;
  sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof(level));
  const auto count = static_cast<sf_count_t>(samples_.size());
  const bool ok = sf_writef_float(file, samples_.data(), count) == count;
  // Closing comes first in the test so that it happens even after a short write.
  return sf_close(file) == 0 && ok;
}

}  // namespace synth
