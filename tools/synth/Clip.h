#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace synth {

inline constexpr int kRate = 44100;
// libsndfile's compression level for the Vorbis encoder: 0 is its best quality, 1 its smallest file.
inline constexpr double kCompressionLevel = 0.7;

// A mono buffer of float samples at kRate, written out as Ogg Vorbis.
class Clip {
 public:
  explicit Clip(double seconds);

  std::size_t size() const { return samples_.size(); }
  double Seconds() const { return static_cast<double>(samples_.size()) / kRate; }
  float At(std::size_t i) const { return samples_[i]; }

  // Adds a sample, ignoring indices past the end (tails that overrun are cut).
  void Add(std::size_t i, double v);
  // Adds a sample at i modulo the length, so a loop's tails wrap into its start.
  void AddWrapped(std::size_t i, double v);

  double Peak() const;
  // Scales so the largest sample sits at the given level in dBFS.
  void Normalize(double peakDb);
  // Soft-clips (tanh) the clip scaled to full scale: louder body, same peak.
  void Saturate(double drive);
  // Short raised-cosine fades so a one-shot starts and ends at silence.
  void FadeEdges(double inSeconds, double outSeconds);
  bool Write(const std::string& path) const;

 private:
  std::vector<float> samples_;
};

}  // namespace synth
