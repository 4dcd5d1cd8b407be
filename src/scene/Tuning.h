#pragma once

// The physics of the world, with the reason for each value. Forces come from the game's settings
// (jump force 2000 at level 0); these values make that force feel right.
namespace scene::tuning {

// Earth-like gravity: with the jump force a full slide from rest flies about 8.9 units, the distance
// of the second stage of a fresh layout.
inline float kGravity = -9.81f;

// The character: 0.8 units across; a mass of 6.1 turns one fixed step of force 2000 into 6.6 units/s.
inline float kCharacterRadius = 0.4f;
inline float kCharacterMass = 6.1f;
// Little friction and no bounce, so it slides off frames instead of sticking to them.
inline float kCharacterFriction = 0.2f;
inline float kCharacterBounciness = 0.0f;

// The rubber: seven segments; light enough to give under the character, heavy enough (about 10 to 1)
// that the chain stays a band.
inline constexpr int kSegmentCount = 7;
inline float kSegmentMass = 0.6f;
inline float kSegmentRadius = 0.08f;
// Springy links: a low damping ratio gives most of the stretch back, which is what makes pumping pay.
inline float kSpringFrequency = 4.0f;
inline float kSpringDamping = 0.1f;
inline float kSpringMinLength = 0.1f;
inline float kSpringMaxLength = 0.6f;

// The jump zone: a fluid over the rubber whose surface stands a little above the band, so the
// character floats there and bobs.
inline float kBuoyancySurface = 0.2f;
inline float kBuoyancyDensity = 30.0f;
// Drag only while sinking: it settles the bob on the way down and gives the speed back on the way up.
inline float kBuoyancyLinearDrag = 2.0f;
inline float kBuoyancyAngularDrag = 1.0f;
inline bool kBuoyancyDragOnlyWhenSinking = true;
inline bool kBuoyancyCharacterOnly = false;
// The zone's box, in the stage's space, from below the lowest sag up to a little above the band. It is
// narrow (the push comes from the surface line, not the box) so that the arrival trigger, wider and
// higher, is always entered first: see the stage detector in WorldBuilder.cpp.
inline float kZoneHalfWidth = 0.35f;
inline float kZoneBottom = -1.2f;
inline float kZoneTop = 0.55f;

}  // namespace scene::tuning
