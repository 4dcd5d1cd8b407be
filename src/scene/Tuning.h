#pragma once

// The physics of the world, with the reason for each value. Forces come from the game's settings
// (jump force 2000 at level 0); these values make that force feel right.
namespace scene::tuning {

// Earth-like gravity: with the jump force a full slide from rest flies about 8.9 units, the distance
// of the second stage of a fresh layout.
inline constexpr float kGravity = -9.81f;

// The character: 0.8 units across; a mass of 6.1 turns one fixed step of force 2000 into 6.6 units/s.
inline constexpr float kCharacterRadius = 0.4f;
inline constexpr float kCharacterMass = 6.1f;
// Little friction and no bounce, so it slides off frames instead of sticking to them.
inline constexpr float kCharacterFriction = 0.2f;

// The rubber: seven segments; light enough to give under the character, heavy enough (about 10 to 1)
// that the chain stays a band.
inline constexpr int kSegmentCount = 7;
inline constexpr float kSegmentMass = 0.6f;
inline constexpr float kSegmentRadius = 0.08f;
// Springy links: a low damping ratio gives most of the stretch back, which is what makes pumping pay.
inline constexpr float kSpringFrequency = 4.0f;
inline constexpr float kSpringDamping = 0.1f;
inline constexpr float kSpringMinLength = 0.1f;
inline constexpr float kSpringMaxLength = 0.6f;

// The jump zone: a fluid over the rubber whose surface stands a little above the band, so the
// character floats there and bobs.
inline constexpr float kBuoyancySurface = 0.2f;
inline constexpr float kBuoyancyDensity = 30.0f;
// Drag only while sinking: it settles the bob on the way down and gives the speed back on the way up.
inline constexpr float kBuoyancyLinearDrag = 2.0f;
inline constexpr float kBuoyancyAngularDrag = 1.0f;
inline constexpr bool kBuoyancyDragOnlyWhenSinking = true;
// The zone's box, in the stage's space: as wide as the band between the arms, from below the lowest
// sag up to a little above the band.
inline constexpr float kZoneHalfWidth = 0.9f;
inline constexpr float kZoneBottom = -1.2f;
inline constexpr float kZoneTop = 0.55f;

}  // namespace scene::tuning
