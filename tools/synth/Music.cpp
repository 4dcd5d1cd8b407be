/*
 * Renders a looping piece of music from fixed tables of chords and notes. Table positions count
 * eighths from the loop start, and are turned into seconds and then sample indices before an
 * instrument function sums its sound into the clip. Those functions add through AddWrapped, so a
 * tail running past the end continues at the beginning. Harmony and drums draw from one shared
 * noise generator, so changing their order or the number of samples they take changes the plucks
 * and shakers that follow.
 */
#include "Music.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "Dsp.h"

namespace synth {
namespace {

constexpr double kTau = 2.0 * std::numbers::pi;
constexpr double kEighth = 0.25;  // seconds at 120 beats a minute
constexpr int kBars = 12;
constexpr int kEighthsPerBar = 8;

// Entries run back to back and fill all 96 eighths of the loop. AddHarmony treats a length of 8 as
// a full bar and any other length as a half bar.
struct Chord {
  int start, length;  // in eighths
  int root;           // bass note
  std::array<int, 4> voicing;
};

// The pitch is a MIDI note number, as in the chord table, and goes through MidiToHz.
struct Note {
  int start, length;  // in eighths
  int pitch;
};

// Twelve bars: C Am F G | C Am Dm G | F G Em-Am Dm-G, which turns back to C.
const std::vector<Chord>& Chords() {
  static const std::vector<Chord> kChords{
      {0, 8, 48, {60, 64, 67, 72}},  {8, 8, 45, {57, 60, 64, 69}},  {16, 8, 41, {57, 60, 65, 69}},
      {24, 8, 43, {55, 59, 62, 67}}, {32, 8, 48, {60, 64, 67, 72}}, {40, 8, 45, {57, 60, 64, 69}},
      {48, 8, 50, {57, 62, 65, 69}}, {56, 8, 43, {55, 59, 62, 67}}, {64, 8, 41, {57, 60, 65, 69}},
      {72, 8, 43, {55, 59, 62, 67}}, {80, 4, 52, {55, 59, 64, 67}}, {84, 4, 45, {57, 60, 64, 69}},
      {88, 4, 50, {57, 62, 65, 69}}, {92, 4, 43, {55, 59, 62, 67}},
  };
  return kChords;
}

const std::vector<Note>& Melody() {
  static const std::vector<Note> kMelody{
      {0, 2, 76},  {2, 1, 79},  {3, 1, 76},  {4, 2, 72},  {6, 1, 74},  {7, 1, 76},   // C
      {8, 2, 72},  {10, 2, 69}, {12, 1, 72}, {13, 1, 76}, {14, 2, 81},               // Am
      {16, 2, 81}, {18, 1, 79}, {19, 1, 77}, {20, 2, 81}, {22, 2, 84},               // F
      {24, 3, 83}, {27, 1, 81}, {28, 2, 79}, {30, 2, 74},                            // G
      {32, 2, 76}, {34, 1, 79}, {35, 1, 76}, {36, 2, 84}, {38, 1, 83}, {39, 1, 81},  // C
      {40, 2, 79}, {42, 2, 76}, {44, 1, 81}, {45, 1, 79}, {46, 2, 76},               // Am
      {48, 2, 77}, {50, 1, 81}, {51, 1, 77}, {52, 2, 74}, {54, 1, 77}, {55, 1, 81},  // Dm
      {56, 3, 79}, {59, 1, 77}, {60, 2, 74}, {62, 2, 71},                            // G
      {64, 1, 72}, {65, 1, 77}, {66, 2, 81}, {68, 2, 84}, {70, 2, 81},               // F
      {72, 1, 83}, {73, 1, 79}, {74, 2, 74}, {76, 1, 79}, {77, 1, 81}, {78, 2, 83},  // G
      {80, 2, 79}, {82, 2, 76}, {84, 2, 81}, {86, 2, 84},                            // Em Am
      {88, 2, 86}, {90, 1, 84}, {91, 1, 81}, {92, 2, 83}, {94, 2, 79},               // Dm G
  };
  return kMelody;
}

std::size_t SampleAt(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

// Marimba: a round fundamental and a quickly dying fourth partial.
void AddMarimba(Clip& out, double start, double hz, double amp, double length) {
  // The note is rendered 0.6 s past its length to leave room for the release, which has then
  // fallen to exp(-7.5), about 0.0006, so the cut is inaudible.
  const std::size_t first = SampleAt(start);
  const std::size_t count = SampleAt(length + 0.6);
  for (std::size_t n = 0; n < count; ++n) {
    const double t = static_cast<double>(n) / kRate;
    const double release = t < length ? 1.0 : std::exp(-(t - length) / 0.08);
    const double v = std::sin(kTau * hz * t) * AttackDecay(t, 0.002, 0.45) +
                     0.3 * std::sin(kTau * hz * 3.99 * t) * AttackDecay(t, 0.001, 0.05) +
                     0.12 * std::sin(kTau * hz * 2.0 * t) * AttackDecay(t, 0.002, 0.2);
    out.AddWrapped(first + n, amp * v * release);
  }
}

// Karplus-Strong string with a fractional delay, so each string is in tune.
void AddPluck(Clip& out, double start, double hz, double amp, double length, Noise& noise) {
  // Averaging two neighbouring delayed values below adds half a sample of delay, which is taken
  // off here to keep the pitch true. At 440 Hz the period is 100.23 samples, so 99.73 remains:
  // whole is 99 and frac about 0.73.
  const double period = kRate / hz - 0.5;
  const auto whole = static_cast<std::size_t>(period);
  const double frac = period - static_cast<double>(whole);
  const std::size_t count = SampleAt(length + 0.05);
  std::vector<double> y(count, 0.0);
  double smooth = 0;
  for (std::size_t n = 0; n < count; ++n) {
    // The noise fills whole + 2 samples because the recursion reaches back whole + 2. Its first
    // step, at n = whole + 2, then reads y[0] and nothing before it.
    if (n <= whole + 1) {
      smooth = 0.5 * smooth + 0.5 * noise.Next();  // a soft pick
      y[n] = smooth;
    } else {
      const double a = (1 - frac) * y[n - whole] + frac * y[n - whole - 1];
      const double b = (1 - frac) * y[n - whole - 1] + frac * y[n - whole - 2];
      // Each trip round the string loses a little level through 0.996, and the averaging dulls
      // high frequencies faster than low ones, as on a real string.
      y[n] = 0.996 * 0.5 * (a + b);
    }
    const double t = static_cast<double>(n) / kRate;
    // A hand-damped stop: the string rings freely for its length, then falls off within a few
    // hundredths of a second.
    const double mute = t < length ? 1.0 : std::exp(-(t - length) / 0.015);
    out.AddWrapped(SampleAt(start) + n, amp * y[n] * mute);
  }
}

void AddBass(Clip& out, double start, double hz, double amp, double length) {
  const std::size_t first = SampleAt(start);
  const std::size_t count = SampleAt(length + 0.1);
  for (std::size_t n = 0; n < count; ++n) {
    const double t = static_cast<double>(n) / kRate;
    const double release = t < length ? 1.0 : std::exp(-(t - length) / 0.02);
    const double v = std::sin(kTau * hz * t) + 0.4 * std::sin(kTau * 2 * hz * t) + 0.15 * std::sin(kTau * 3 * hz * t);
    out.AddWrapped(first + n, amp * v * AttackDecay(t, 0.006, 0.35) * release);
  }
}

void AddKick(Clip& out, double start, double amp) {
  double phase = 0;
  for (std::size_t n = 0; n < SampleAt(0.25); ++n) {
    const double t = static_cast<double>(n) / kRate;
    // The phase, in turns, is summed because the frequency falls from 120 towards 50 Hz;
    // multiplying a changing frequency by t would bend the pitch wrongly.
    phase += (50.0 + 70.0 * std::exp(-t / 0.03)) / kRate;
    out.AddWrapped(SampleAt(start) + n, amp * std::sin(kTau * phase) * AttackDecay(t, 0.002, 0.07));
  }
}

void AddShaker(Clip& out, double start, double amp, Noise& noise) {
  // Each hit gets a fresh filter, so no ringing carries over from the last one, while the shared
  // noise keeps hits from being identical.
  Biquad band;
  band.BandPass(7500.0, 1.2);
  for (std::size_t n = 0; n < SampleAt(0.08); ++n) {
    const double t = static_cast<double>(n) / kRate;
    out.AddWrapped(SampleAt(start) + n, amp * band.Process(noise.Next()) * AttackDecay(t, 0.008, 0.02));
  }
}

void AddWoodblock(Clip& out, double start, double amp) {
  for (std::size_t n = 0; n < SampleAt(0.12); ++n) {
    const double t = static_cast<double>(n) / kRate;
    const double v = std::sin(kTau * 880.0 * t) + 0.5 * std::sin(kTau * 1410.0 * t);
    out.AddWrapped(SampleAt(start) + n, amp * v * AttackDecay(t, 0.0008, 0.025));
  }
}

void AddHarmony(Clip& out, Noise& noise) {
  for (const Chord& c : Chords()) {
    const double root = MidiToHz(c.root);
    // Bass: root, a pickup on the root, the fifth, then the octave.
    const double at = c.start * kEighth;
    // 2.6 eighths is 0.65 s, and the 0.1 s release in AddBass ends it at 0.75 s, just as the next
    // bass note on the third eighth begins.
    AddBass(out, at, root, 0.55, 2.6 * kEighth);
    if (c.length == 8) {
      AddBass(out, at + 3 * kEighth, root, 0.35, 0.8 * kEighth);
      AddBass(out, at + 4 * kEighth, root * 1.5, 0.45, 1.8 * kEighth);
      AddBass(out, at + 6 * kEighth, root * 2.0, 0.35, 0.8 * kEighth);
      AddBass(out, at + 7 * kEighth, root * 1.5, 0.3, 0.8 * kEighth);
    } else {
      // A half bar has room only for the root and one fifth leading into the next chord.
      AddBass(out, at + 3 * kEighth, root * 1.5, 0.3, 0.8 * kEighth);
    }
    // Ukulele chops on the off-beats, strummed down across the strings.
    for (int e = 1; e < c.length; e += 2) {
      // Strings start 7 ms apart in voicing order, so the fourth sounds 21 ms after the first.
      for (std::size_t s = 0; s < c.voicing.size(); ++s) {
        const double when = (c.start + e) * kEighth + 0.007 * static_cast<double>(s);
        AddPluck(out, when, MidiToHz(c.voicing[s]), 0.22, 0.7 * kEighth, noise);
      }
    }
  }
}

void AddDrums(Clip& out, Noise& noise) {
  for (int e = 0; e < kBars * kEighthsPerBar; ++e) {
    const double at = e * kEighth;
    // With eight eighths to a bar, the kick falls on beats one and three and the woodblock on two
    // and four.
    if (e % 4 == 0) AddKick(out, at, 0.5);
    if (e % 4 == 2) AddWoodblock(out, at, 0.09);
    AddShaker(out, at, e % 2 == 1 ? 0.5 : 0.3, noise);
  }
}

void AddMelody(Clip& out) {
  // The melody is rendered alone first so that the echo repeats it and not the chords or drums
  // already in out. Equal lengths keep both clips wrapping at the same point.
  Clip dry(out.Seconds());
  for (const Note& note : Melody()) {
    AddMarimba(dry, note.start * kEighth, MidiToHz(note.pitch), 0.5, note.length * kEighth * 0.9);
  }
  // A dotted-eighth echo, folded round the loop so it carries over the seam.
  const std::size_t delay = SampleAt(1.5 * kEighth);
  // The delay is 0.375 s, and the second echo is about 0.28 squared, as if the first had been
  // echoed again.
  for (std::size_t n = 0; n < dry.size(); ++n) {
    const double v = dry.At(n);
    out.AddWrapped(n, v);
    out.AddWrapped(n + delay, 0.28 * v);
    out.AddWrapped(n + 2 * delay, 0.08 * v);
  }
}

}  // namespace

Clip MakeMusic() {
  // 12 bars of 8 eighths at 0.25 s make 24 s. The last melody note starts at 23.5 s and rings for
  // 1.05 s, so its final 0.55 s lands on the opening.
  Clip clip(kBars * kEighthsPerBar * kEighth);
  Noise noise(2024u);
  AddHarmony(clip, noise);
  AddDrums(clip, noise);
  AddMelody(clip);
  // One gain over the finished mix keeps the balance set by the amp values. Fading the edges here
  // would put a dip at the loop point.
  clip.Normalize(-12.0);
  return clip;
}

}  // namespace synth
