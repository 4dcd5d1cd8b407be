#pragma once

#include <algorithm>
#include <optional>
#include <random>

#include "engine/scene/Math.h"

namespace app {

// How a new player plays after the lesson, from what the screen shows alone: whether a release would
// throw now (the lit guide arrow), how the character moves, and where the next slingshot stands. It
// does what the lesson teaches: one tap (two for a slingshot well above), the finger held down at a lean
// that grows with the distance, and the release as the character rises again. With the throw's upgrades
// bought it plays as their page promises: a plain slide from rest to a slingshot not well above, and a
// second tap only for one higher than the stronger tap throws. A human hand: each
// release comes 150 to 250 ms after its cue with a normal slip of 60 ms, and the lean slips by 4 degrees.
// It learns how far a full lean carries from where its slides come down.
class Novice {
 public:
  // What the player sees this frame.
  struct Sight {
    bool lit = false;     // a release would throw
    bool flying = false;  // the slingshot has let go after a slide
    engine::Vector2 character{};
    engine::Vector2 velocity{};
    engine::Vector2 band{};               // the band of the slingshot played from
    std::optional<engine::Vector2> next;  // the next slingshot's band, from that one
    // The upgrades page's promise: the force of the throw up and sideways against level 0 (1.25: +25%).
    float jumpGain = 1.0f;
    float moveGain = 1.0f;
  };
  // What the finger does this frame: down or up, and the lean (slide strength, 0 for a tap) it holds.
  struct Finger {
    bool down = false;
    float lean = 0.0f;
  };

  explicit Novice(std::mt19937& random);

  // `frame` counts frames shown (60 a second), whatever the game's speed.
  Finger Next(const Sight& sight, long frame);

  // How far a full lean carries from rest, after one tap or after two, as the player believes.
  float FullLeanReach(int taps) const { return fullLeanReach_[std::clamp(taps, 0, 2)]; }

 private:
  enum class Phase { Planning, Tapping, Holding, Flying };

  void Plan(const Sight& sight);
  static int TapsFor(const Sight& sight);
  Finger Tap(const Sight& sight, long frame);
  Finger Hold(const Sight& sight, long frame);
  void Learn(const Sight& sight);
  // The frame a release answering a cue seen at `frame` comes in.
  long ReleaseAfterCue(long frame);
  // How much further a lean carries towards a slingshot `dy` above (below, when negative).
  static float FurtherWhenLower(float dy);
  // The character turns upward in the band: the moment the lesson says to let go.
  bool TurnsUp(const Sight& sight) const;

  std::mt19937& random_;
  Phase phase_ = Phase::Planning;
  float fullLeanReach_[3];  // from rest, after one tap and after two
  float lean_ = 0.0f;
  engine::Vector2 target_{};  // the next band, where the throw is meant to come down
  float launchX_ = 0.0f;
  bool learned_ = false;
  int taps_ = 0;  // this throw's
  int tapsLeft_ = 0;
  int stillFrames_ = 0;
  long releaseAt_ = -1;  // the frame the pending release comes in, or none
  bool tapDown_ = false;
  bool letGo_ = false;  // the finger has just come up for the slide
  float previousVy_ = 0.0f;
};

}  // namespace app
