#pragma once

#include <cstdint>

namespace synth {

// Deterministic white noise (xorshift32), so every build writes the same clips.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9e3779b9u) {}
  // Uniform in [-1, 1).
  double Next();
  // Uniform in [lo, hi).
  double Range(double lo, double hi) { return lo + (hi - lo) * (Next() * 0.5 + 0.5); }

 private:
  std::uint32_t state_;
};

// RBJ biquad; coefficients can be changed per sample for sweeps.
class Biquad {
 public:
  void LowPass(double hz, double q);
  void HighPass(double hz, double q);
  void BandPass(double hz, double q);
  double Process(double x);

 private:
  void Set(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Sine oscillator with a phase accumulator, so frequency can glide without jumps.
class Oscillator {
 public:
  // Advances by one sample at the given frequency and returns sin of the new phase times `harmonic`.
  double Step(double hz);
  double Harmonic(double k) const;

 private:
  double phase_ = 0;  // in turns
};

double MidiToHz(double note);
// Smooth attack (half cosine) then exponential decay with time constant `decay`.
double AttackDecay(double t, double attack, double decay);

}  // namespace synth
