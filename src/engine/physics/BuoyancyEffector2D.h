#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

// A fluid area: the trigger collider on this object. While enabled, every dynamic body overlapping it
// below the surface receives, each fixed step, an upward force of density x submerged area x |gravity|
// x gravity scale, and linear and angular drag on its submerged part. Disabled, it pushes nothing, but
// its trigger still reports enter and leave.
//
// Per fixed step, before the world steps, for each dynamic body touching the trigger:
//   surface y   = this object's world y + surfaceLevel x its world y scale
//   A           = sum over the body's solid colliders of their area below the surface (exact: circular
//                 segments for circles, the polygon clipped at the surface line for boxes and polygons)
//   fraction    = A / the body's whole solid area
//   buoyancy    = density x A x gravity scale x (-gravity), at the centroid of the submerged parts
//   linear drag = -k x mass x velocity, k = min(linearDrag x fraction, 1 / dt) (never reverses the motion);
//                 with dragOnlyWhenSinking, the y part only while the body moves down (x always)
//   dry drag    = -dryDrag x mass x sign(v.y) on the y part while |v.y| < dryDragBelowSpeed, at most what
//                 stops the vertical motion in one step; after the step a body it acts on that is left
//                 slower than dryDrag x dt vertically is held: its vertical speed is set to 0
//   angular drag= -min(angularDrag x fraction, 1 / dt) x rotational inertia x angular velocity
class BuoyancyEffector2D : public Component {
 public:
  ~BuoyancyEffector2D() override;

  // Height of the surface above this object's origin, in its local space.
  float surfaceLevel = 0.0f;
  float density = 1.0f;
  float linearDrag = 0.0f;
  float angularDrag = 0.0f;
  // Drag is applied only while the body moves down (a light band gives speed back on the way up).
  bool dragOnlyWhenSinking = false;
  // Dry friction of a slow motion: while a body in the fluid moves up or down slower than
  // dryDragBelowSpeed, a deceleration of dryDrag against that motion (never reversing it). The energy it
  // takes grows with the way travelled slowly, so it stops a small bob within a bounce or two and takes
  // little from a hard bounce, which passes the slow part quickly; linear drag takes the same share of
  // every speed.
  float dryDrag = 0.0f;
  float dryDragBelowSpeed = 0.0f;
  // Drag per unit of submerged fraction: force = -linearDrag x fraction x mass x velocity.
  // When not empty, only bodies whose object has this tag are pushed (keeps rubber segments out).
  std::string affectedTag;
  // The trigger colliders on this object are switched on and off with the effector: a body already
  // inside reports its enter when the effector is enabled and its leave when it is disabled, and a
  // disabled fluid's area does not report at all.
  bool areaOnlyWhileEnabled = false;

  // World height of the surface line.
  float SurfaceY() const;

  void OnEnable() override;
  void OnDisable() override;

  // The part of a shape below the line y = surfaceY: its area and centroid (centroid is the shape's
  // own position when nothing is submerged).
  struct Submerged {
    float area = 0.0f;
    Vector2 centroid{};
  };
  static Submerged CircleBelow(Vector2 centre, float radius, float surfaceY);
  // `points`: a convex polygon in either winding.
  static Submerged PolygonBelow(const std::vector<Vector2>& points, float surfaceY);

 private:
  void SwitchArea(bool on);
};

}  // namespace engine
