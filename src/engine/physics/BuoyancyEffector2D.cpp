/*
 * Ties the effector to the physics world while it is enabled and measures how much of a shape lies
 * below a horizontal line. Before the solver runs, the world's ApplyBuoyancy reads SurfaceY once,
 * then calls SubmergedPartOf for the solid fixtures of the bodies inside. That function moves the
 * Box2D shape to world space and passes it to CircleBelow or PolygonBelow, which keep no state.
 */
#include "engine/physics/BuoyancyEffector2D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/GameObject.h"

namespace engine {

BuoyancyEffector2D::~BuoyancyEffector2D() {
  // RemoveEffector also drops the body list cached for this effector; repeating it after OnDisable
  // finds nothing to remove.
  if (PhysicsWorld::Impl* w = World()) w->RemoveEffector(*this);
}

void BuoyancyEffector2D::OnEnable() {
  if (PhysicsWorld::Impl* w = World()) w->AddEffector(*this);
  SwitchArea(true);
}

void BuoyancyEffector2D::OnDisable() {
  if (PhysicsWorld::Impl* w = World()) w->RemoveEffector(*this);
  SwitchArea(false);
}

void BuoyancyEffector2D::SwitchArea(bool on) {
  if (!areaOnlyWhileEnabled) return;
  for (Collider2D* c : gameObject().GetComponents<Collider2D>())
    if (c->IsTrigger()) c->SetEnabled(on);
}

float BuoyancyEffector2D::SurfaceY() const {
  return transform().Position().y + surfaceLevel * transform().LossyScale().y;
}

BuoyancyEffector2D::Submerged BuoyancyEffector2D::CircleBelow(Vector2 centre, float radius, float surfaceY) {
  const float r = std::max(radius, 0.0f);
  // The clamp keeps -d / r within -1..1 for the acos below.
  const float d = std::clamp(surfaceY - centre.y, -r, r);  // the line's height above the centre
  if (r == 0.0f || d <= -r) return {0.0f, centre};
  const float pi = std::numbers::pi_v<float>;
  if (d >= r) return {pi * r * r, centre};
  const float halfChord2 = std::max(r * r - d * d, 0.0f);
  // Circular segment: for r = 1 and d = 0.5, halfChord2 is 0.75, the area 2.094 + 0.433 = 2.527
  // and dy about -0.171.
  const float area = r * r * std::acos(-d / r) + d * std::sqrt(halfChord2);
  const float dy = -(2.0f / 3.0f) * halfChord2 * std::sqrt(halfChord2) / area;
  return {area, {centre.x, centre.y + dy}};
}

BuoyancyEffector2D::Submerged BuoyancyEffector2D::PolygonBelow(const std::vector<Vector2>& points, float surfaceY) {
  // Clip at the line (one Sutherland-Hodgman pass), then area and centroid by the shoelace sums.
  std::vector<Vector2> clipped;
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 a = points[i];
    const Vector2 b = points[(i + 1) % n];
    const bool aIn = a.y <= surfaceY;
    const bool bIn = b.y <= surfaceY;
    if (aIn) clipped.push_back(a);
    if (aIn != bIn) {
      // The ends lie on opposite sides, so b.y - a.y is not zero. A vertex exactly on the line
      // counts as inside and may be pushed twice, which adds only a triangle of no area.
      const float t = (surfaceY - a.y) / (b.y - a.y);
      clipped.push_back({a.x + (b.x - a.x) * t, surfaceY});
    }
  }
  Vector2 mean{};
  for (Vector2 p : points) mean += p;
  if (n) mean = mean / static_cast<float>(n);
  if (clipped.size() < 3) return {0.0f, mean};
  // Relative to a vertex for precision.
  const Vector2 o = clipped[0];
  float twice = 0.0f;
  Vector2 c{};
  for (std::size_t i = 1; i + 1 < clipped.size(); ++i) {
    const Vector2 e1 = clipped[i] - o;
    const Vector2 e2 = clipped[i + 1] - o;
    const float cross = e1.x * e2.y - e1.y * e2.x;
    twice += cross;
    c += (e1 + e2) * (cross / 3.0f);
  }
  if (twice == 0.0f) return {0.0f, mean};
  // The other winding flips the sign of both c and twice, which cancels in the division. A unit
  // square from the origin cut at 0.5 gives twice = 1, area 0.5 and centroid (0.5, 0.25).
  return {std::fabs(twice) * 0.5f, o + c / twice};
}

SubmergedPart SubmergedPartOf(const b2Fixture& f, float surfaceY) {
  const b2Transform& xf = f.GetBody()->GetTransform();
  SubmergedPart out;
  if (f.GetType() == b2Shape::e_circle) {
    const auto& circle = *static_cast<const b2CircleShape*>(f.GetShape());
    const b2Vec2 c = b2Mul(xf, circle.m_p);
    const auto s = BuoyancyEffector2D::CircleBelow({c.x, c.y}, circle.m_radius, surfaceY);
    out.area = s.area;
    out.totalArea = std::numbers::pi_v<float> * circle.m_radius * circle.m_radius;
    out.centroid = {s.centroid.x, s.centroid.y};
  } else if (f.GetType() == b2Shape::e_polygon) {
    const auto& poly = *static_cast<const b2PolygonShape*>(f.GetShape());
    std::vector<Vector2> pts;
    for (int i = 0; i < poly.m_count; ++i) {
      const b2Vec2 p = b2Mul(xf, poly.m_vertices[i]);
      pts.push_back({p.x, p.y});
    }
    const auto s = BuoyancyEffector2D::PolygonBelow(pts, surfaceY);
    out.area = s.area;
    // No vertex lies above the largest float, so nothing is clipped and this is the whole area.
    out.totalArea = BuoyancyEffector2D::PolygonBelow(pts, std::numeric_limits<float>::max()).area;
    out.centroid = {s.centroid.x, s.centroid.y};
  }
  return out;
}

}  // namespace engine
