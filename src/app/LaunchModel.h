#pragma once

#include <optional>

#include "engine/scene/Math.h"

namespace app {

// What a player learns about the slingshot: how fast a release throws the character, from the upward
// speed it has in the rubber and the slide strength of the drag. It starts from the forces' textbook
// effect and corrects itself from every flight it watches. The air brakes the sideways speed alone:
// after t seconds a flight has gone speed x (1 - e^(-drag t)) / drag sideways.
class LaunchModel {
 public:
  // horizontalPerStrength: sideways speed of a full slide; verticalBoost: upward speed a release adds;
  // clearance: how far above the aim the flight must top out, so that it drops onto the aim from above
  // instead of skimming across it; airDrag: the sideways damping per second (0 for none).
  LaunchModel(float horizontalPerStrength, float verticalBoost, float gravity, float clearance, float airDrag = 0.0f);

  // The slide strength (0.1 to 1) that, released now while rising at `vy`, comes down through `aim`
  // (relative to the character); none when out of reach at this speed.
  std::optional<float> StrengthFor(engine::Vector2 aim, float vy) const;
  // How far the landing moves per unit of strength for a release now at `vy` towards `aim` (none when
  // out of reach): the smaller, the more a slip of the hand is forgiven.
  std::optional<float> Sensitivity(engine::Vector2 aim, float vy) const;
  // Like StrengthFor, clamped to what the hand can do: the best try when out of reach.
  float BestEffort(engine::Vector2 aim, float vy) const;

  // A flight seen `seconds` after a release at `releaseVy` with `strength` (0 for a straight jump):
  // `moved` is the character's travel since the release and `velocity` its speed now.
  void Learn(float releaseVy, float strength, float seconds, engine::Vector2 moved, engine::Vector2 velocity);

  float HorizontalPerStrength() const { return horizontal_; }
  float VerticalBoost() const { return vertical_; }
  float Gravity() const { return gravity_; }

 private:
  // Time to come down through `height` when leaving upward at `vy0`; none when it never gets there.
  std::optional<float> DescentTime(float height, float vy0) const;
  // Sideways way per unit of leaving speed after `t` seconds.
  float Reach(float t) const;

  float horizontal_;
  float vertical_;
  float gravity_;
  float clearance_;
  float airDrag_;
  engine::Vector2 offset_{};  // where the flight effectively starts, relative to the release point
};

}  // namespace app
