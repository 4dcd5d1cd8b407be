#include "Effects.h"

#include <array>
#include <cmath>
#include <numbers>

#include "Dsp.h"

namespace synth {
namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

double TimeOf(std::size_t i) { return static_cast<double>(i) / kRate; }

// A struck bell-like tone: a few partials, the higher ones dying faster.
void AddBell(Clip& clip, double start, double hz, double amp, double decay) {
  constexpr std::array<std::array<double, 3>, 4> kPartials{{
      {1.0, 1.0, 1.0},  // ratio, gain, decay factor
      {2.0, 0.35, 0.6},
      {3.01, 0.18, 0.35},
      {4.2, 0.08, 0.2},
  }};
  const auto first = static_cast<std::size_t>(start * kRate);
  const auto length = static_cast<std::size_t>((decay * 6.0) * kRate);
  for (std::size_t n = 0; n < length; ++n) {
    const double t = TimeOf(n);
    double v = 0;
    for (const auto& [ratio, gain, d] : kPartials) {
      v += gain * std::sin(kTau * hz * ratio * t) * AttackDecay(t, 0.002, decay * d);
    }
    clip.Add(first + n, amp * v);
  }
}

// A short falling sine: the body of a thump or a water plop.
void AddDrop(Clip& clip, double start, double fromHz, double toHz, double sweep, double amp, double decay) {
  Oscillator osc;
  const auto first = static_cast<std::size_t>(start * kRate);
  const auto length = static_cast<std::size_t>(decay * 7.0 * kRate);
  for (std::size_t n = 0; n < length; ++n) {
    const double t = TimeOf(n);
    const double hz = toHz + (fromHz - toHz) * std::exp(-t / sweep);
    clip.Add(first + n, amp * osc.Step(hz) * AttackDecay(t, 0.003, decay));
  }
}

// A bubble: a tiny sine whose pitch rises as it closes.
void AddBubble(Clip& clip, double start, double hz, double amp, double length) {
  Oscillator osc;
  const auto first = static_cast<std::size_t>(start * kRate);
  const auto count = static_cast<std::size_t>(length * kRate);
  for (std::size_t n = 0; n < count; ++n) {
    const double t = TimeOf(n);
    const double env = std::sin(std::numbers::pi * t / length) * std::exp(-t / (length * 0.4));
    clip.Add(first + n, amp * osc.Step(hz * (1.0 + 1.8 * t / length)) * env);
  }
}

}  // namespace

Clip MakeJump(int variant) {
  constexpr std::array<double, 3> kBase{196.0, 233.1, 261.6};
  const double base = kBase[variant % 3];
  Clip clip(0.45);
  Oscillator osc;
  Biquad tone;
  tone.LowPass(2400.0, 0.7);
  for (std::size_t n = 0; n < clip.size(); ++n) {
    const double t = TimeOf(n);
    // The spring: pitch climbs while a fast wobble settles out.
    const double climb = 1.0 + 1.1 * (1.0 - std::exp(-t / 0.11));
    const double wobble = 1.0 + 0.16 * std::exp(-t / 0.14) * std::sin(kTau * (15.0 + variant) * t);
    osc.Step(base * climb * wobble);
    const double v = osc.Harmonic(1) + 0.35 * osc.Harmonic(2) + 0.15 * osc.Harmonic(3);
    clip.Add(n, tone.Process(v) * AttackDecay(t, 0.004, 0.13));
  }
  AddDrop(clip, 0.0, 150.0, 70.0, 0.02, 0.5, 0.035);
  clip.FadeEdges(0.002, 0.04);
  clip.Normalize(-3.0);
  return clip;
}

Clip MakeWee(int variant) {
  constexpr std::array<double, 3> kStart{300.0, 340.0, 280.0};
  constexpr std::array<double, 3> kRise{2.5, 2.3, 2.8};
  const double length = 0.62 + 0.06 * variant;
  Clip clip(length);
  Oscillator osc;
  for (std::size_t n = 0; n < clip.size(); ++n) {
    const double t = TimeOf(n);
    const double x = t / length;
    const double vibrato = 1.0 + 0.025 * x * std::sin(kTau * 6.5 * t);
    const double f0 = kStart[variant % 3] * std::pow(kRise[variant % 3], std::sqrt(x)) * vibrato;
    osc.Step(f0);
    // Glide from an "oo" to an "ee" vowel by moving the second formant up.
    const double open = std::min(1.0, t / 0.12);
    const double f1 = 320.0 - 40.0 * open, f2 = 850.0 + 1500.0 * open, f3 = 2950.0;
    double v = 0;
    for (int k = 1; k * f0 < 6000.0; ++k) {
      const double hz = k * f0;
      const auto peak = [hz](double f, double bw) { return std::exp(-std::pow((hz - f) / bw, 2)); };
      const double gain = (1.0 / k) + peak(f1, 180) + 0.7 * peak(f2, 260) + 0.4 * peak(f3, 300);
      const double taper = std::min(1.0, (6000.0 - hz) / 1500.0);  // no clicks as harmonics leave the band
      v += gain * taper * osc.Harmonic(k);
    }
    const double env = std::min(1.0, t / 0.03) * std::min(1.0, (length - t) / 0.14);
    clip.Add(n, v * env);
  }
  clip.FadeEdges(0.003, 0.02);
  clip.Normalize(-3.0);
  return clip;
}

Clip MakeEarned() {
  Clip clip(0.6);
  AddBell(clip, 0.0, 987.8, 0.6, 0.06);
  AddBell(clip, 0.075, 1318.5, 1.0, 0.16);
  AddBell(clip, 0.075, 1321.5, 0.3, 0.16);  // a slight beat makes it shimmer
  clip.FadeEdges(0.001, 0.05);
  clip.Normalize(-3.0);
  return clip;
}

Clip MakeComment() {
  // Kept in the middle register so it stays pleasant when pitched up to 1.5.
  Clip clip(0.4);
  AddBell(clip, 0.0, 880.0, 0.7, 0.07);
  AddBell(clip, 0.05, 1174.7, 0.8, 0.09);
  AddBell(clip, 0.10, 1760.0, 0.6, 0.08);
  clip.FadeEdges(0.001, 0.05);
  clip.Normalize(-3.0);
  return clip;
}

Clip MakeSplash(int variant) {
  const double length = 0.65 + 0.1 * variant;
  Clip clip(length);
  Noise noise(1234u + 77u * static_cast<unsigned>(variant));
  Biquad body, spray;
  spray.HighPass(3000.0, 0.7);
  for (std::size_t n = 0; n < clip.size(); ++n) {
    const double t = TimeOf(n);
    // The impact darkens as the water closes over it.
    body.LowPass(600.0 + 7000.0 * std::exp(-t / 0.08), 0.9);
    const double w = noise.Next();
    const double impact = body.Process(w) * AttackDecay(t, 0.006, 0.11 + 0.03 * variant);
    const double hiss = spray.Process(w) * 0.35 * AttackDecay(t - 0.02, 0.03, 0.18);
    clip.Add(n, impact + hiss);
  }
  AddDrop(clip, 0.0, 180.0, 60.0, 0.03, 0.6, 0.06);
  for (int b = 0; b < 9 + 3 * variant; ++b) {
    const double at = noise.Range(0.08, length - 0.12);
    const double amp = 0.22 * std::exp(-at / (length * 0.5));
    AddBubble(clip, at, noise.Range(500.0, 1400.0), amp, noise.Range(0.025, 0.06));
  }
  clip.Saturate(1.8);  // tames the first crack so the body of the splash carries
  clip.FadeEdges(0.001, 0.12);
  clip.Normalize(-3.0);
  return clip;
}

Clip MakeCollision() {
  Clip clip(0.4);
  AddDrop(clip, 0.0, 120.0, 48.0, 0.05, 1.0, 0.09);
  AddDrop(clip, 0.0, 240.0, 200.0, 0.02, 0.35, 0.05);  // the wood rings briefly
  Noise noise(99u);
  Biquad knock;
  knock.BandPass(350.0, 1.5);
  for (std::size_t n = 0; n < clip.size(); ++n) {
    clip.Add(n, 1.5 * knock.Process(noise.Next()) * AttackDecay(TimeOf(n), 0.001, 0.025));
  }
  clip.Saturate(1.5);  // a bit of punch
  clip.FadeEdges(0.001, 0.06);
  clip.Normalize(-3.0);
  return clip;
}

Clip MakeBroken() {
  Clip clip(0.5);
  Noise noise(4242u);
  Biquad crack, twang;
  crack.HighPass(1800.0, 0.8);
  twang.LowPass(2800.0, 1.2);
  Oscillator osc;
  for (std::size_t n = 0; n < clip.size(); ++n) {
    const double t = TimeOf(n);
    const double snap = crack.Process(noise.Next()) * AttackDecay(t, 0.0005, 0.012);
    // The freed band whips back: a falling buzzy tone that flutters as it slaps.
    const double hz = 110.0 + 360.0 * std::exp(-t / 0.09);
    osc.Step(hz);
    const double buzz = osc.Harmonic(1) + 0.5 * osc.Harmonic(2) + 0.33 * osc.Harmonic(3) + 0.25 * osc.Harmonic(4);
    const double flutter = 0.6 + 0.4 * std::sin(kTau * 28.0 * t);
    const double whip = twang.Process(buzz) * flutter * AttackDecay(t - 0.008, 0.004, 0.1);
    clip.Add(n, 1.4 * snap + 0.5 * whip);
  }
  clip.FadeEdges(0.0005, 0.08);
  clip.Normalize(-3.0);
  return clip;
}

Clip MakeBuy() {
  Clip clip(0.9);
  constexpr std::array<double, 4> kNotes{72, 76, 79, 84};  // C6 E6 G6 C7
  for (std::size_t i = 0; i < kNotes.size(); ++i) {
    const bool last = i + 1 == kNotes.size();
    AddBell(clip, 0.07 * static_cast<double>(i), MidiToHz(kNotes[i]), last ? 0.9 : 0.6, last ? 0.2 : 0.08);
  }
  AddBell(clip, 0.21, MidiToHz(88), 0.3, 0.15);  // sparkle on top of the last note
  Noise noise(7u);
  Biquad ring;
  ring.BandPass(5200.0, 3.0);
  for (std::size_t n = 0; n < clip.size(); ++n) {
    clip.Add(n, 0.6 * ring.Process(noise.Next()) * AttackDecay(TimeOf(n), 0.001, 0.03));
  }
  clip.FadeEdges(0.001, 0.1);
  clip.Normalize(-3.0);
  return clip;
}

Clip MakeClick() {
  Clip clip(0.06);
  Oscillator tick, body;
  Noise noise(5u);
  Biquad air;
  air.HighPass(4000.0, 0.7);
  for (std::size_t n = 0; n < clip.size(); ++n) {
    const double t = TimeOf(n);
    const double v = tick.Step(1900.0) * AttackDecay(t, 0.0005, 0.006) +
                     0.6 * body.Step(620.0) * AttackDecay(t, 0.001, 0.012) +
                     0.3 * air.Process(noise.Next()) * AttackDecay(t, 0.0002, 0.002);
    clip.Add(n, v);
  }
  clip.FadeEdges(0.0003, 0.015);
  clip.Normalize(-6.0);  // UI clicks sit below the game's effects
  return clip;
}

}  // namespace synth
