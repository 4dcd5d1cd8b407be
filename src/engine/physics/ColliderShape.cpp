/*
 * Converts a collider component into a Box2D shape expressed in its body's space. The constructor
 * picks a maker by the collider's dynamic type, and each maker sends its points through
 * ToBodySpace. Boxes and polygons are then welded, reduced to a convex hull and checked for area
 * before they reach Box2D; points that fail end up in MakeBounds. Shape returns a reference into
 * this object, so it must not outlive it.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/device/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Smallest half extent we build: keeps Box2D's area and weld checks satisfied.
constexpr float kMinHalfExtent = b2_linearSlop;

// Twice the signed area of the triangle o, a, b: positive for a left turn, 0 when the points are
// in line.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Points closer than Box2D's weld distance count as one.
std::vector<b2Vec2> Welded(const std::vector<b2Vec2>& points) {
  // Squared, to match b2DistanceSquared.
  constexpr float kWeld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
  std::vector<b2Vec2> out;
  for (const b2Vec2& p : points)
    if (std::none_of(out.begin(), out.end(), [&](b2Vec2 q) { return b2DistanceSquared(p, q) < kWeld; }))
      out.push_back(p);
  return out;
}

// Andrew's monotone chain; collinear points are dropped. Counter-clockwise.
std::vector<b2Vec2> ConvexHull(std::vector<b2Vec2> pts) {
  // The chain needs points ordered by x, with ties broken by y.
  std::sort(pts.begin(), pts.end(), [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (pts.size() < 3) return pts;
  std::vector<b2Vec2> hull(2 * pts.size());
  std::size_t k = 0;
  // Builds the lower side from left to right, dropping the last point whenever the new one does
  // not make a left turn.
  for (const b2Vec2& p : pts) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
    hull[k++] = p;
  }
  // Walks back from the second-last point for the upper side. The bound `lower` keeps it from
  // popping points of the finished lower side.
  for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
    hull[k++] = pts[i];
  }
  // The walk ends on the starting point again, so the last entry is a duplicate. Points all in one
  // line leave just two, which callers reject by size.
  hull.resize(k - 1);
  return hull;
}

// Shoelace sum, positive for the counter-clockwise order that ConvexHull returns.
float Area(const std::vector<b2Vec2>& poly) {
  float twice = 0.0f;
  for (std::size_t i = 0; i < poly.size(); ++i) twice += b2Cross(poly[i], poly[(i + 1) % poly.size()]);
  return 0.5f * twice;
}

}  // namespace

// Undoes only the body's position and rotation, since a Box2D body has no scale; scaling therefore
// stays in the resulting points. World point (3,0) for a body at (1,0) turned by 90 degrees
// becomes (0,-2).
b2Vec2 ToBodySpace(const Transform& shapeSpace, const Transform& bodySpace, Vector2 p) {
  const Vector3 world = shapeSpace.TransformPoint({p.x, p.y, 0.0f});
  const Vector3 origin = bodySpace.Position();
  const b2Rot rot(bodySpace.Rotation() * Mathf::Deg2Rad);
  return b2MulT(rot, b2Vec2(world.x - origin.x, world.y - origin.y));
}

ColliderShape::ColliderShape(const Collider2D& collider, const Transform& bodySpace) {
  if (const auto* c = dynamic_cast<const CircleCollider2D*>(&collider))
    MakeCircle(*c, bodySpace);
  else if (const auto* b = dynamic_cast<const BoxCollider2D*>(&collider))
    MakeBox(*b, bodySpace);
  else if (const auto* p = dynamic_cast<const PolygonCollider2D*>(&collider))
    MakePolygon(*p, bodySpace);
  else
    polygon_.SetAsBox(0.5f, 0.5f);
}

const b2Shape& ColliderShape::Shape() const {
  if (isCircle_) return circle_;
  return polygon_;
}

void ColliderShape::MakeCircle(const CircleCollider2D& c, const Transform& bodySpace) {
  isCircle_ = true;
  const Vector3 s = c.transform().LossyScale();
  circle_.m_p = ToBodySpace(c.transform(), bodySpace, c.Offset());
  // A circle cannot be stretched, so the larger axis scale wins: radius 0.5 at scale (2,-3)
  // becomes 1.5.
  circle_.m_radius = std::max(c.Radius() * std::max(std::fabs(s.x), std::fabs(s.y)), kMinHalfExtent);
}

void ColliderShape::MakeBox(const BoxCollider2D& c, const Transform& bodySpace) {
  const Vector2 h = c.Size() * 0.5f;
  const Vector2 o = c.Offset();
  std::vector<b2Vec2> corners;
  // Corners are transformed one by one, so rotation and uneven scale of parents carry over. A
  // mirroring scale reverses their order, which the hull puts right.
  for (Vector2 d : {Vector2{-h.x, -h.y}, Vector2{h.x, -h.y}, Vector2{h.x, h.y}, Vector2{-h.x, h.y}})
    corners.push_back(ToBodySpace(c.transform(), bodySpace, o + d));
  const std::vector<b2Vec2> hull = ConvexHull(Welded(corners));
  // The area must exceed that of the smallest box MakeBounds can build. A box flattened by a zero
  // size or scale fails here.
  if (hull.size() == 4 && Area(hull) > 4.0f * kMinHalfExtent * kMinHalfExtent)
    polygon_.Set(hull.data(), 4);
  else
    MakeBounds(corners.data(), 4);
}

void ColliderShape::MakePolygon(const PolygonCollider2D& c, const Transform& bodySpace) {
  std::vector<b2Vec2> pts;
  for (Vector2 p : c.Points()) pts.push_back(ToBodySpace(c.transform(), bodySpace, c.Offset() + p));
  auto report = [&](const std::string& what, const char* fallback) {
    Log::Error("PolygonCollider2D on " + c.gameObject().Name() + ": " + what + "; using " + fallback);
  };
  if (pts.size() < 3) {
    report(std::to_string(pts.size()) + " points", "a box of their bounds");
    // MakeBounds reads points[0], so an empty list is given the collider's offset as its one
    // point.
    if (pts.empty()) pts.push_back(ToBodySpace(c.transform(), bodySpace, c.Offset()));
    MakeBounds(pts.data(), static_cast<int>(pts.size()));
    return;
  }
  const std::vector<b2Vec2> hull = ConvexHull(Welded(pts));
  if (hull.size() < 3 || Area(hull) <= 4.0f * kMinHalfExtent * kMinHalfExtent) {
    report("degenerate points", "a box of their bounds");
    MakeBounds(pts.data(), static_cast<int>(pts.size()));
    return;
  }
  if (hull.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) {
    report(std::to_string(hull.size()) + " hull points, more than " + std::to_string(b2_maxPolygonVertices),
           "a box of their bounds");
    MakeBounds(pts.data(), static_cast<int>(pts.size()));
    return;
  }
  // Also reported for repeated points or points along an edge: a square with one extra edge
  // midpoint has 5 points but 4 on the hull, and the square is used.
  if (hull.size() != pts.size()) report("not a convex polygon", "its convex hull");
  polygon_.Set(hull.data(), static_cast<int>(hull.size()));
}

// Needs at least one point. The box follows the body's axes, and the minimum gives flat input some
// thickness: (0,0) and (4,0) yield a half width of 2, the minimum half height and centre (2,0).
void ColliderShape::MakeBounds(const b2Vec2* points, int count) {
  b2Vec2 lo = points[0];
  b2Vec2 hi = points[0];
  for (int i = 1; i < count; ++i) {
    lo = b2Min(lo, points[i]);
    hi = b2Max(hi, points[i]);
  }
  const float hx = std::max(0.5f * (hi.x - lo.x), kMinHalfExtent);
  const float hy = std::max(0.5f * (hi.y - lo.y), kMinHalfExtent);
  polygon_.SetAsBox(hx, hy, 0.5f * (lo + hi), 0.0f);
}

}  // namespace engine
