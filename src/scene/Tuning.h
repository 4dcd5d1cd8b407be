#pragma once

// The physics of the world as one design, with the reason for each value. Forces come from the game's
// settings (2000 for a jump, and sideways for a full slide, at upgrade level 0) and act for one fixed step
// of 0.02 s, so a force of 2000 adds 40 / mass to the speed.
//
// The design in short: a light character under strong gravity, so a release throws it fast (13.3 units/s
// per 2000) over short, snappy arcs; air that brakes only its sideways speed, so the distance of a slide
// follows the strength of the drag and hardly the height of the throw; and a slingshot whose spring is
// the fluid of its jump zone (smooth and nearly lossless) with a light rubber lying on it, and a dry
// friction that stops a small bob outright but takes little from a hard bounce, so pumping pays.
namespace scene::tuning {

// Gravity of the world (the rubber's segments and anything else that falls).
inline constexpr float kGravity = -9.81f;

// The character: 0.8 units across.
inline constexpr float kCharacterRadius = 0.4f;
// A release adds 40 / 3 = 13.3 units/s. The tutorial's slide leaves while the character already rises
// faster than 6.5: a throw that is large against those 6.5 makes that slide land about where a pumped
// slide of the same strength does, so the lesson's slide comes down in the second stage on every run.
inline constexpr float kCharacterMass = 3.0f;
// 3.25 g (31.9 units/s^2): a straight jump from rest tops out 2.8 units up, in 0.42 s; two pumps reach the
// highest stages. A throw slows by 0.53 units/s a frame (0.57 at 3.5 g), so the fast rise after two taps
// keeps the speed a far, high stage needs for longer: at 3.5 g the rise towards a stage 10 ahead and 9.5
// above could throw for 0.20 s however tall the jump zone, against 0.27 s now.
inline constexpr float kCharacterGravityScale = 3.25f;
// Sideways air drag (per second): a slide's sideways speed halves in 0.73 s, so its reach levels off at
// 14 units at full strength however long it flies. A pumped throw then goes higher, not much further:
// the same tilt lands at nearly the same distance from rest or after pumps, and the lesson's full lean
// after one tap lands in the next stage from every frame of the rise (with the lighter gravity, less
// drag lets the top of that rise overshoot; more takes the easiest skips out of reach).
inline constexpr float kCharacterAirDrag = 0.95f;
// Little friction, so it slides off frames instead of sticking to them.
inline constexpr float kCharacterFriction = 0.2f;
// No bounce of its own: the fluid and the rubber decide how much speed comes back.
inline constexpr float kCharacterBounciness = 0.0f;
// Calms the spin that a glancing touch of a frame gives it in the air.
inline constexpr float kCharacterAngularDamping = 0.5f;
// Where it rests on the first stage's band at start-up, floating on the fluid with its underside just
// touching the rubber (its centre half a unit above the band line).
inline constexpr float kCharacterStartHeight = 0.5f;

// The rubber: seven segments, ten times lighter than the character (a ratio the physics' chains hold
// well), so a landing loses little speed to them; they follow the character down and draw the band.
inline constexpr int kSegmentCount = 7;
inline constexpr float kSegmentMass = 0.3f;
// A little wider than the drawn band (0.2), so that the character never squeezes between segments.
inline constexpr float kSegmentRadius = 0.12f;
// Soft links (8 Hz with the segments' mass): the band gives under the character instead of stopping
// it dead, and a soft spring loses little to the step. Light damping: more would take from the bounce
// what the band passes back to the character.
inline constexpr float kSpringFrequency = 8.0f;
inline constexpr float kSpringDamping = 0.1f;
// The band's grip on the character (mixed with the character's own 0.2): enough that the character rides
// the band down and up instead of skidding along it.
inline constexpr float kSegmentFriction = 0.6f;
// Segments never pile onto each other.
inline constexpr float kSpringMinLength = 0.1f;
// The hard stop of the deepest landings (2 units down after a fall of 45 units/s), with the gaps between
// segments always far narrower than the character.
inline constexpr float kSpringMaxLength = 0.6f;

// The jump zone's fluid is the slingshot's spring. Its surface lies 0.3 above the band and it is five times
// denser than the character: at rest the character floats a fifth under, on the rubber; a fall sinks it
// until the lift, five times its weight once it is under, throws it back with most of its speed.
inline constexpr float kBuoyancySurface = 0.3f;
inline constexpr float kBuoyancyDensity = 30.0f;
// No drag in proportion to the speed: that would take the same share of a pump as of a bob.
inline constexpr float kBuoyancyLinearDrag = 0.0f;
// Dry friction of slow motion, 40 units/s^2 while slower than 7 units/s: it takes energy in proportion to
// the way travelled slowly, so a bob dies within a bounce or two and a landing settles in a few seconds,
// while a hard bounce, through that slow part in a flash, keeps about three quarters of its speed.
inline constexpr float kBuoyancyDryDrag = 40.0f;
inline constexpr float kBuoyancyDryDragBelowSpeed = 7.0f;
// Calms the spin a glancing landing gives the character.
inline constexpr float kBuoyancyAngularDrag = 1.0f;
// Only the character floats: segments under lift would make the band dull.
inline constexpr bool kBuoyancyCharacterOnly = true;
// The zone's box, in the stage's space: narrow (the push comes from the surface line, not the box);
// from below the deepest landing up to well above the surface, so a character bouncing in the band stays
// in it and may jump. It exists only while its stage is current (see WorldBuilder), so it may stand
// higher than the arrival trigger.
inline constexpr float kZoneHalfWidth = 0.25f;
inline constexpr float kZoneBottom = -3.0f;
// The release is open for the whole rise after a pump, and for the fast rise after two: towards a stage
// 9.5 above, every frame of that rise lands at one lean, from the band (rising at about 13 units/s) until
// the character leaves the zone 3.9 above the band (16 frames at 10 ahead, where the zone's top ends the
// window). A tap from rest tops out inside the zone, so a release can throw again as soon as the
// character falls. The top stays below 3.6, where a character put 4 above a stage (a new game, a
// continue) has its underside, so that a character held there never starts inside a zone.
inline constexpr float kZoneTop = 3.5f;

// Landing: the arrival trigger is 2 wide, so a character whose centre comes down within 1.4 of the
// stage's middle has landed: a full slide from rest at level 0 reaches the fresh layout's second stage,
// a throw after one tap lands at full lean from every frame of its rise, and a far, high stage reached
// at the end of a fast rise still counts. The side limiters' inner faces stand under the arm tips.
inline constexpr float kDetectorHalfWidth = 1.0f;
// The trigger's top, above the band: a slide that would come down just past the stage meets it on the
// way down; below where a character is put 4 above a stage (its underside at 3.6), so the drop in is
// seen as an arrival.
inline constexpr float kDetectorTop = 3.25f;
// The limiters are 1.4 thick, so their middles stand 1.75 out: a character caught at the trigger's edge (centre 1.4
// out) that moves on sideways for a step before they close is still inward of them and pushed into the band (0.6 thick
// let 2 of 662 such landings out, where nothing ends the game).
inline constexpr float kLimiterWidth = 1.4f;
// The limiters reach this far above the trigger's top: a character that arrives flying sideways at the
// trigger's top is still between them.
inline constexpr float kLimiterAboveDetector = 1.45f;

// The sea holds up whoever falls in: twice the character's density, so it floats half under, and thick
// enough that a hard fall sinks once and rises to float without leaving the water again.
inline constexpr float kSeaDensity = 12.0f;
inline constexpr float kSeaDrag = 15.0f;
// A character floating in the sea soon stops turning.
inline constexpr float kSeaAngularDrag = 3.0f;
// The sea art's water line stands 5.6 above the art's centre: the sea's surface, its trigger and the
// water drawn all meet there.
inline constexpr float kSeaSurfaceInArt = 5.6f;

}  // namespace scene::tuning
