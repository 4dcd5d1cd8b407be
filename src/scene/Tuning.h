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
// Little friction, so it slides off frames instead of sticking to them.
inline constexpr float kCharacterFriction = 0.2f;
// It starts just above the straight band (a segment's radius plus its own), above the frame's collider.
inline constexpr float kCharacterStartHeight = 0.52f;
// No bounce of its own: the band and the fluid decide how much speed comes back.
inline constexpr float kCharacterBounciness = 0.0f;

// The rubber: seven segments. Light (15 to 1 against the character) so that a fall into the band
// loses little speed to the segments it strikes, yet heavy enough that Box2D's chain holds its shape.
inline constexpr int kSegmentCount = 7;
inline constexpr float kSegmentMass = 0.4f;
// A little wider than the drawn band (0.2) so that a hard landing cannot squeeze between segments.
inline constexpr float kSegmentRadius = 0.12f;
// Stiff links (stiffness follows frequency and mass): a fast fall stops within about half a unit below
// the band line, so it spends little time under the fluid's drag and most of its speed comes back;
// that makes pumping pay. Box2D's soft links stay stable above the step rate. Light damping rings out
// the band itself.
inline constexpr float kSpringFrequency = 30.0f;
inline constexpr float kSpringDamping = 0.1f;
// Segments never pile onto each other.
inline constexpr float kSpringMinLength = 0.1f;
// Leaves room for the sag of a hard landing (about 0.5 at 16 units/s), yet keeps the gaps between
// segments far narrower than the character, so it never passes through the band.
inline constexpr float kSpringMaxLength = 0.6f;

// The jump zone: a fluid over the band. The surface stands 0.4 above the band and the fluid is a
// little denser than the character (15 against 12.1), so at rest it floats mostly under the surface
// and sits in the band, which sags about 0.2 under it.
inline constexpr float kBuoyancySurface = 0.4f;
inline constexpr float kBuoyancyDensity = 15.0f;
// Drag only while sinking: the small bob at rest, mostly under the surface, dies within about four
// seconds, while a fast fall (stopped by the band after a short way) keeps about 60% of its speed.
inline constexpr float kBuoyancyLinearDrag = 3.0f;
// Calms the spin a glancing landing gives the character.
inline constexpr float kBuoyancyAngularDrag = 1.0f;
inline constexpr bool kBuoyancyDragOnlyWhenSinking = true;
// Only the character floats: segments under drag and lift would make the band dull.
inline constexpr bool kBuoyancyCharacterOnly = true;
// The zone's box, in the stage's space: narrow (the push comes from the surface line, not the box) so
// that the arrival trigger, wider and higher, is always met first; from below the deepest sag up to
// above the surface, so a character bobbing in the band stays in it and may jump.
inline constexpr float kZoneHalfWidth = 0.25f;
inline constexpr float kZoneBottom = -1.2f;
inline constexpr float kZoneTop = 1.0f;

}  // namespace scene::tuning
