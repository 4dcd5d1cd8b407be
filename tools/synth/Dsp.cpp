/*
 * Supplies the sample-by-sample sources, filters and envelope that clips are built from. Noise,
 * filters and oscillators carry state from one call to the next, so they are stepped once per
 * output sample, in time order.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Clip.h"

namespace synth {

double Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The state is never zero, so dividing by 2^31 and subtracting 1 stays inside the stated range.
  return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

namespace {
struct Terms {
  double cosw, alpha;
};
Terms TermsFor(double hz, double q) {
  // The upper clamp, 19845 Hz, keeps a sweep below half the sample rate.
  const double w = 2.0 * std::numbers::pi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
  return {std::cos(w), std::sin(w) / (2.0 * q)};
}
}  // namespace

void Biquad::LowPass(double hz, double q) {
  const auto [c, a] = TermsFor(hz, q);
  Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::HighPass(double hz, double q) {
  const auto [c, a] = TermsFor(hz, q);
  Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::BandPass(double hz, double q) {
  const auto [c, a] = TermsFor(hz, q);
  Set(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

double Biquad::Process(double x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

double Oscillator::Step(double hz) {
  phase_ += hz / kRate;
  phase_ -= std::floor(phase_);
  return std::sin(2.0 * std::numbers::pi * phase_);
}

// Whole turns are dropped from the phase, so only a whole-number k stays continuous across the
// wrap.
double Oscillator::Harmonic(double k) const { return std::sin(2.0 * std::numbers::pi * phase_ * k); }

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double AttackDecay(double t, double attack, double decay) {
  // Callers delay an envelope by passing t minus an offset.
  if (t < 0) return 0;
  if (t < attack) return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
  return std::exp(-(t - attack) / decay);
}

}  // namespace synth
