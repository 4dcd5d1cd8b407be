#include "app/Novice.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
constexpr float kFramesPerSecond = 60.0f;
// Reaction to a cue, and the slip of the moment of release around it (seconds).
constexpr float kReactionMin = 0.150f;
constexpr float kReactionMax = 0.250f;
constexpr float kReleaseSlip = 0.060f;
// The slip of the lean, in degrees, against the guide's 50 degrees of full strength.
constexpr float kLeanSlipDegrees = 4.0f;
constexpr float kFullLeanDegrees = 50.0f;
// The lesson's slide carried the full lean 8.7 and a little more: where the player's belief starts; a
// second tap throws higher, and so further.
constexpr float kFirstBelievedReach = 9.5f;
constexpr float kSecondTapCarries = 1.15f;
// A slide towards a slingshot below falls for longer and carries further: this much per unit lower.
constexpr float kLowerCarries = 0.04f;
// A slingshot this far above the one played from takes a second tap at level 0; the upgraded tap throws
// higher, as the square of its force.
constexpr float kHighAbove = 4.0f;
// With the throw upgraded, a slide from rest reaches a slingshot up to this far above, so the player slides
// without a tap: with no moment to catch, no timing can slip.
constexpr float kFromRestUpTo = 2.5f;
// How much each watched slide moves the belief.
constexpr float kLearnRate = 0.3f;
// Slower than this (units/s) up or down, the character lies still.
constexpr float kStillSpeed = 0.05f;
// The move starts from a character lying still in the band, as the lesson's did.
constexpr int kSettledFrames = 20;
// Frames the character lies still before the player starts the move again.
constexpr int kStartOverAfter = 90;
}  // namespace

Novice::Novice(std::mt19937& random)
    : random_(random),
      fullLeanReach_{kFirstBelievedReach, kFirstBelievedReach, kFirstBelievedReach * kSecondTapCarries} {}

Novice::Finger Novice::Next(const Sight& sight, long frame) {
  stillFrames_ = std::abs(sight.velocity.y) < kStillSpeed ? stillFrames_ + 1 : 0;
  Finger finger;
  switch (phase_) {
    case Phase::Planning:
      if (sight.flying) {
        phase_ = Phase::Flying;
      } else if (sight.lit && sight.next && stillFrames_ >= kSettledFrames) {
        Plan(sight);
        // The first tap answers the character lying still under the lit arrow.
        releaseAt_ = ReleaseAfterCue(frame);
      }
      break;
    case Phase::Tapping:
      finger = Tap(sight, frame);
      break;
    case Phase::Holding:
      finger = Hold(sight, frame);
      break;
    case Phase::Flying:
      if (sight.flying)
        Learn(sight);
      else
        phase_ = Phase::Planning;
      break;
  }
  previousVy_ = sight.velocity.y;
  return finger;
}

void Novice::Plan(const Sight& sight) {
  target_ = sight.band + *sight.next;
  taps_ = tapsLeft_ = TapsFor(sight);
  const float slip = std::normal_distribution<float>(0.0f, kLeanSlipDegrees / kFullLeanDegrees)(random_);
  lean_ = std::clamp(sight.next->x / (FullLeanReach(taps_) * FurtherWhenLower(sight.next->y)) + slip, 0.1f, 1.0f);
  tapDown_ = false;
  // From rest the release answers the same cue as the first tap would.
  phase_ = taps_ > 0 ? Phase::Tapping : Phase::Holding;
}

int Novice::TapsFor(const Sight& sight) {
  const bool upgraded = sight.jumpGain * sight.moveGain > 1.0f;
  if (upgraded && sight.next->y <= kFromRestUpTo) return 0;
  return sight.next->y > kHighAbove * sight.jumpGain * sight.jumpGain ? 2 : 1;
}

Novice::Finger Novice::Tap(const Sight& sight, long frame) {
  if (tapDown_) {
    // Up again at once: a tap.
    tapDown_ = false;
    releaseAt_ = -1;
    if (--tapsLeft_ == 0) phase_ = Phase::Holding;
    return {};
  }
  if (releaseAt_ < 0) {
    // A later tap pumps as the character rises again.
    if (sight.lit && TurnsUp(sight)) releaseAt_ = ReleaseAfterCue(frame);
    if (stillFrames_ > kStartOverAfter) phase_ = Phase::Planning;
    return {};
  }
  if (frame < releaseAt_) return {};
  tapDown_ = true;
  return {true, 0.0f};
}

Novice::Finger Novice::Hold(const Sight& sight, long frame) {
  if (sight.flying) {
    letGo_ = false;
    phase_ = Phase::Flying;
    return {};
  }
  if (letGo_) {
    // The release did nothing: the player waits for the band to calm and does the move again.
    letGo_ = false;
    phase_ = Phase::Planning;
    return {};
  }
  // Missed the moment and the band has calmed: start the move again.
  if (stillFrames_ > kStartOverAfter) {
    phase_ = Phase::Planning;
    return {};
  }
  if (releaseAt_ < 0) {
    if (sight.lit && TurnsUp(sight)) releaseAt_ = ReleaseAfterCue(frame);
    return {true, lean_};
  }
  if (frame < releaseAt_) return {true, lean_};
  releaseAt_ = -1;
  letGo_ = true;
  launchX_ = sight.character.x;
  // A release that came as the character already fell says nothing about the lean: the player saw it.
  learned_ = sight.velocity.y < -kStillSpeed;
  return {false, lean_};
}

// Where the slide comes down through the height of the slingshot aimed at tells how far the lean
// carried: a slide that fell short carries less than believed, one that flew over more.
void Novice::Learn(const Sight& sight) {
  if (learned_ || sight.velocity.y >= 0.0f || sight.character.y > target_.y + 1.0f) return;
  learned_ = true;
  if (sight.velocity.x < 0.5f || lean_ <= 0.0f) return;  // stopped by a frame: it tells nothing
  const float carried = (sight.character.x - launchX_) / lean_ / FurtherWhenLower(target_.y - sight.band.y);
  float& reach = fullLeanReach_[std::clamp(taps_, 0, 2)];
  reach = std::clamp(reach + kLearnRate * (carried - reach), 6.0f, 16.0f);
}

long Novice::ReleaseAfterCue(long frame) {
  const float reaction = std::uniform_real_distribution<float>(kReactionMin, kReactionMax)(random_);
  const float slip = std::normal_distribution<float>(0.0f, kReleaseSlip)(random_);
  return frame + std::max(1L, std::lround((reaction + slip) * kFramesPerSecond));
}

float Novice::FurtherWhenLower(float dy) { return 1.0f + kLowerCarries * std::max(0.0f, -dy); }

bool Novice::TurnsUp(const Sight& sight) const { return previousVy_ <= 0.0f && sight.velocity.y > 0.0f; }

}  // namespace app
