// The physics peer: raw Box2D building the world that tolvane_measure capture-world wrote (the same
// bodies, fixtures, masses and springs, in the same list order) and stepping it as the game does, with
// the glue any program of this game needs written plainly: the character held on its frozen axis, the
// fluid's buoyancy and drag on the bodies a contact listener says are in it, and the listener queueing
// every begin and end of contact for the game's callbacks.
//
//   tolvane_peer_box2d FILE N [bare]   N steps of 0.02 s with 8 velocity and 3 position iterations
//                                      (callgrind counts MeasuredWork); prints the character's height
//                                      after them. `bare`: the world stepped without the glue, as the
//                                      peer of earlier releases did (the character sinks).

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads the world file into plain lists of definitions, creates the Box2D objects from them, then
// times a run of fixed steps. Each step notes where the frozen bodies are, applies buoyancy and
// drag to the bodies each fluid lists as inside, lets Box2D advance, and then corrects the
// velocities and positions the solver left. The listener edits those inside lists during the Box2D
// step, so fluid forces work from the contacts known when the step before ended. Glue holds the
// state these parts share and must stay in place while the world steps, because the world and the
// listener keep pointers into it.
constexpr float kStep = 0.02f;

struct Frozen {
  b2Body* body;
  bool x, y;
  b2Vec2 held{0.0f, 0.0f};
};

// Filled from the file first, with the trigger and bodies resolved to pointers once the world
// exists. The fluid counts as everything below surfaceY; the trigger only decides which bodies are
// looked at, not how much of them is submerged.
struct Fluid {
  b2Fixture* trigger = nullptr;
  float surfaceY, density, linearDrag, angularDrag, dryDrag, dryDragBelowSpeed;
  bool dragOnlyWhenSinking;
  // Contact events change `inside` only for bodies listed here.
  std::vector<b2Body*> affects;
  std::vector<b2Body*> inside;
};

// Keeps each fluid's bodies and queues the contacts' begins and ends as a game would hand them on.
class Listener : public b2ContactListener {
 public:
  // Must be set before the first step with this listener, as Touch dereferences it without a
  // check.
  std::vector<Fluid>* fluids = nullptr;
  struct Event {
    b2Fixture* a;
    b2Fixture* b;
    bool begin;
  };
  std::vector<Event> events;

  void BeginContact(b2Contact* c) override { Touch(c, true); }
  void EndContact(b2Contact* c) override { Touch(c, false); }

 private:
  void Touch(b2Contact* c, bool begin) {
    events.push_back({c->GetFixtureA(), c->GetFixtureB(), begin});
    for (Fluid& f : *fluids) {
      // The trigger can be either side of a contact, so both are tried; null means this contact
      // does not involve this fluid.
      b2Fixture* other = c->GetFixtureA() == f.trigger   ? c->GetFixtureB()
                         : c->GetFixtureB() == f.trigger ? c->GetFixtureA()
                                                         : nullptr;
      if (!other || other->IsSensor()) continue;
      b2Body* body = other->GetBody();
      if (std::find(f.affects.begin(), f.affects.end(), body) == f.affects.end()) continue;
      auto at = std::find(f.inside.begin(), f.inside.end(), body);
      // A body the file already lists as inside also begins its contact in the first step; without
      // this check it would be listed twice and get double buoyancy and drag.
      if (begin && at == f.inside.end()) f.inside.push_back(body);
      if (!begin && at != f.inside.end()) f.inside.erase(at);
    }
  }
};

// The part of a circle below the line y = surface: area and centroid height.
std::pair<float, b2Vec2> CircleBelow(b2Vec2 c, float r, float surface) {
  // Signed height of the surface above the centre, held to the circle: -r is fully dry, r fully
  // submerged.
  const float d = std::clamp(surface - c.y, -r, r);
  if (r <= 0.0f || d <= -r) return {0.0f, c};
  if (d >= r) return {b2_pi * r * r, c};
  // Square of half the chord's length; rounding must not send a negative value to the square root.
  const float chord2 = std::max(r * r - d * d, 0.0f);
  // With r = 1 and the surface through the centre, d = 0 gives acos(0) = 1.571 as the area, and
  // the centroid lies 2/3 / 1.571 = 0.424 below the centre.
  const float area = r * r * std::acos(-d / r) + d * std::sqrt(chord2);
  return {area, {c.x, c.y - (2.0f / 3.0f) * chord2 * std::sqrt(chord2) / area}};
}

// A convex polygon clipped at the line, area and centroid by the shoelace sums.
std::pair<float, b2Vec2> PolygonBelow(const std::vector<b2Vec2>& p, float surface) {
  std::vector<b2Vec2> in;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const b2Vec2 a = p[i], b = p[(i + 1) % p.size()];
    if (a.y <= surface) in.push_back(a);
    // An edge that crosses the line adds the crossing point. Its ends lie on different sides, so
    // b.y - a.y is not zero. A unit square cut at 0.5 becomes four points with area 0.5 and
    // centroid height 0.25.
    if ((a.y <= surface) != (b.y <= surface))
      in.push_back({a.x + (b.x - a.x) * (surface - a.y) / (b.y - a.y), surface});
  }
  if (in.size() < 3) return {0.0f, p.empty() ? b2Vec2_zero : p[0]};
  float twice = 0.0f;
  b2Vec2 c(0.0f, 0.0f);
  // A fan of triangles from in[0], each weighted by twice its signed area. Working relative to
  // in[0] makes each triangle's centroid (e1 + e2) / 3.
  for (std::size_t i = 1; i + 1 < in.size(); ++i) {
    const b2Vec2 e1 = in[i] - in[0], e2 = in[i + 1] - in[0];
    const float cross = b2Cross(e1, e2);
    twice += cross;
    c += (cross / 3.0f) * (e1 + e2);
  }
  // Points all on one line have no area, and the division below would fail.
  if (twice == 0.0f) return {0.0f, in[0]};
  // The area drops the sign, while in the centroid the signs cancel, so either winding works.
  return {std::fabs(twice) * 0.5f, in[0] + (1.0f / twice) * c};
}

// Area and centroid in world coordinates. Whatever is not a circle is cast to a polygon, which
// holds because main creates only those two shapes.
std::pair<float, b2Vec2> Below(const b2Fixture& f, float surface) {
  const b2Transform& xf = f.GetBody()->GetTransform();
  if (f.GetType() == b2Shape::e_circle) {
    const auto& circle = *static_cast<const b2CircleShape*>(f.GetShape());
    return CircleBelow(b2Mul(xf, circle.m_p), circle.m_radius, surface);
  }
  const auto& poly = *static_cast<const b2PolygonShape*>(f.GetShape());
  std::vector<b2Vec2> points;
  for (int i = 0; i < poly.m_count; ++i) points.push_back(b2Mul(xf, poly.m_vertices[i]));
  return PolygonBelow(points, surface);
}

void Buoyancy(b2World& world, const Fluid& fluid, std::vector<std::pair<b2Body*, float>>& dry) {
  const b2Vec2 gravity = world.GetGravity();
  for (b2Body* body : fluid.inside) {
    float area = 0.0f, total = 0.0f;
    b2Vec2 moment(0.0f, 0.0f);
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      if (f->IsSensor()) continue;
      const auto [part, centroid] = Below(*f, fluid.surfaceY);
      area += part;
      // A surface far above everything gives the fixture's whole area, for the submerged fraction
      // below.
      total += Below(*f, 1e30f).first;
      moment += part * centroid;
    }
    if (area <= 0.0f || total <= 0.0f) continue;
    // The force is the displaced weight against gravity: density 2 and area 0.5 under -9.81 push
    // up with 9.81. Acting at the submerged centroid rather than the centre of mass, it also turns
    // the body.
    body->ApplyForce(-(fluid.density * area * body->GetGravityScale()) * gravity, (1.0f / area) * moment, true);
    const float fraction = std::min(area / total, 1.0f), mass = body->GetMass();
    const b2Vec2 v = body->GetLinearVelocity();
    // The rate is capped at 1 / kStep = 50, at which drag takes away the whole velocity in one
    // step; more would reverse it. A drag of 100 at a quarter submerged gives 25, which removes
    // half.
    b2Vec2 drag = -(std::min(fluid.linearDrag * fraction, 1.0f / kStep) * mass) * v;
    if (fluid.dragOnlyWhenSinking && v.y >= 0.0f) drag.y = 0.0f;
    if (fluid.dryDrag > 0.0f && std::fabs(v.y) < fluid.dryDragBelowSpeed) {
      // A constant deceleration against the vertical motion, limited to what stops it in this
      // step: at speed 0.01 the limit is 0.01 / 0.02 = 0.5, even if dryDrag is 2.
      drag.y -= std::copysign(std::min(fluid.dryDrag, std::fabs(v.y) / kStep) * mass, v.y);
      // Step looks at these bodies again after the solver has run.
      dry.emplace_back(body, fluid.dryDrag);
    }
    body->ApplyForceToCenter(drag, true);
    b2MassData md;
    body->GetMassData(&md);
    // Box2D reports inertia about the body's origin; taking off mass times the squared centre
    // offset gives it about the centre of mass, where the angular velocity is damped.
    const float inertia = md.I - md.mass * b2Dot(md.center, md.center);
    body->ApplyTorque(-std::min(fluid.angularDrag * fraction, 1.0f / kStep) * inertia * body->GetAngularVelocity(),
                      true);
  }
}

struct Glue {
  std::vector<Frozen> frozen;
  std::vector<Fluid> fluids;
  Listener listener;
  std::vector<std::pair<b2Body*, float>> dry;
  bool bare = false;
};

void Step(b2World& world, Glue& glue) {
  if (glue.bare) {
    world.Step(kStep, 8, 3);
    return;
  }
  // Velocity on a frozen axis is removed before the solver sees it, and the position noted so that
  // it can be put back.
  for (Frozen& f : glue.frozen) {
    f.held = f.body->GetPosition();
    b2Vec2 v = f.body->GetLinearVelocity();
    if (f.x) v.x = 0.0f;
    if (f.y) v.y = 0.0f;
    f.body->SetLinearVelocity(v);
  }
  glue.dry.clear();
  for (const Fluid& fluid : glue.fluids) Buoyancy(world, fluid, glue.dry);
  world.Step(kStep, 8, 3);
  // Gravity and contacts may leave a small vertical speed that friction would have absorbed, so it
  // is zeroed: for friction 2, anything under 0.04.
  for (auto [body, friction] : glue.dry) {
    b2Vec2 v = body->GetLinearVelocity();
    if (v.y != 0.0f && std::fabs(v.y) < friction * kStep) body->SetLinearVelocity({v.x, 0.0f});
  }
  // Contacts can still push a body along its frozen axis during the step, so position and velocity
  // there are reset; the free axis and the angle keep the solver's result.
  for (const Frozen& f : glue.frozen) {
    b2Vec2 p = f.body->GetPosition(), v = f.body->GetLinearVelocity();
    if (f.x) p.x = f.held.x, v.x = 0.0f;
    if (f.y) p.y = f.held.y, v.y = 0.0f;
    f.body->SetTransform(p, f.body->GetAngle());
    f.body->SetLinearVelocity(v);
  }
  glue.listener.events.clear();  // handed to the game's callbacks here
}

}  // namespace

// As in the game, Box2D's profile timer reads no clock (the game never reads the profile, and a plain
// program that does not either would do the same): these take the place of the shared library's.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }

// C linkage keeps the symbol name plain and noinline keeps the call, so that callgrind can find it
// by name.
extern "C" __attribute__((noinline)) void MeasuredWork(b2World& world, Glue& glue, int steps) {
  for (int i = 0; i < steps; ++i) Step(world, glue);
}

namespace {

struct Fixture {
  int body;
  bool isCircle;
  // Its shape pointer is set only when the fixture is created, since growing the vector moves the
  // shapes stored beside it.
  b2FixtureDef def;
  b2CircleShape circle;
  b2PolygonShape polygon;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "bare")) {
    std::fprintf(stderr, "usage: %s WORLD-FILE STEPS [bare]\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1]);
  b2World world(b2Vec2(0.0f, -9.81f));
  world.SetAllowSleeping(true);
  std::vector<b2BodyDef> bodies;
  std::vector<b2MassData> masses;
  std::vector<Fixture> fixtures;
  std::vector<b2DistanceJointDef> joints;
  // Runs parallel to `joints`: body numbers wait here until the bodies exist.
  std::vector<std::pair<int, int>> jointBodies;
  struct FrozenLine {
    int body;
    bool x, y;
  };
  std::vector<FrozenLine> frozen;
  struct FluidLine {
    int trigger;
    Fluid fluid;
    std::vector<int> affects, inside;
  };
  std::vector<FluidLine> fluids;
  int character = -1;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string kind;
    row >> kind;
    if (kind == "gravity") {
      b2Vec2 g;
      row >> g.x >> g.y;
      world.SetGravity(g);
    } else if (kind == "body") {
      // The index is only read past; a body's number is its place among the body lines.
      int index = 0, type = 0, fixedRotation = 0, awake = 0, sleep = 0;
      b2BodyDef def;
      b2MassData mass;
      row >> index >> type >> def.position.x >> def.position.y >> def.angle >> def.linearVelocity.x >>
          def.linearVelocity.y >> def.angularVelocity >> def.linearDamping >> def.angularDamping >> def.gravityScale >>
          fixedRotation >> awake >> sleep >> mass.mass >> mass.center.x >> mass.center.y >> mass.I;
      def.type = static_cast<b2BodyType>(type);
      def.fixedRotation = fixedRotation != 0;
      def.awake = awake != 0;
      def.allowSleep = sleep != 0;
      bodies.push_back(def);
      masses.push_back(mass);
    } else if (kind == "fixture") {
      Fixture f{};
      int sensor = 0;
      std::string shape;
      row >> f.body >> f.def.density >> f.def.friction >> f.def.restitution >> sensor >> shape;
      f.def.isSensor = sensor != 0;
      if (shape == "circle") {
        row >> f.circle.m_radius >> f.circle.m_p.x >> f.circle.m_p.y;
      } else {
        int count = 0;
        row >> f.polygon.m_radius >> count;
        std::vector<b2Vec2> points(static_cast<std::size_t>(count));
        for (b2Vec2& p : points) row >> p.x >> p.y;
        f.polygon.Set(points.data(), count);
      }
      f.isCircle = shape == "circle";
      fixtures.push_back(f);
    } else if (kind == "freeze") {
      FrozenLine f{};
      row >> f.body >> f.x >> f.y;
      frozen.push_back(f);
    } else if (kind == "character") {
      row >> character;
    } else if (kind == "fluid") {
      FluidLine f{};
      row >> f.trigger >> f.fluid.surfaceY >> f.fluid.density >> f.fluid.linearDrag >> f.fluid.angularDrag >>
          f.fluid.dragOnlyWhenSinking >> f.fluid.dryDrag >> f.fluid.dryDragBelowSpeed;
      // The rest of the line is body numbers, read until none is left.
      for (int b; row >> b;) f.affects.push_back(b);
      fluids.push_back(f);
    } else if (kind == "inside") {
      int trigger = 0, body = 0;
      row >> trigger >> body;
      // The fluid's own line must come first; an entry for a trigger not read yet is dropped.
      for (FluidLine& f : fluids)
        if (f.trigger == trigger) f.inside.push_back(body);
    } else if (kind == "distance") {
      b2DistanceJointDef def;
      int a = 0, b = 0, collide = 0;
      row >> a >> b >> def.localAnchorA.x >> def.localAnchorA.y >> def.localAnchorB.x >> def.localAnchorB.y >>
          def.length >> def.minLength >> def.maxLength >> def.stiffness >> def.damping >> collide;
      def.collideConnected = collide != 0;
      joints.push_back(def);
      jointBodies.emplace_back(a, b);
    }
  }
  // Box2D puts new bodies, fixtures and joints at the head of its lists: made in reverse, they end up
  // in the order written.
  std::vector<b2Body*> made(bodies.size());
  for (std::size_t i = bodies.size(); i-- > 0;) made[i] = world.CreateBody(&bodies[i]);
  for (std::size_t i = fixtures.size(); i-- > 0;) {
    Fixture& f = fixtures[i];
    f.def.shape = f.isCircle ? static_cast<const b2Shape*>(&f.circle) : &f.polygon;
    made[static_cast<std::size_t>(f.body)]->CreateFixture(&f.def);
  }
  // Creating a fixture recomputes its body's mass from density, so the written masses go in after
  // all fixtures.
  for (std::size_t i = 0; i < made.size(); ++i)
    if (made[i]->GetType() == b2_dynamicBody) made[i]->SetMassData(&masses[i]);
  for (std::size_t i = joints.size(); i-- > 0;) {
    joints[i].bodyA = made[static_cast<std::size_t>(jointBodies[i].first)];
    joints[i].bodyB = made[static_cast<std::size_t>(jointBodies[i].second)];
    world.CreateJoint(&joints[i]);
  }
  // A fluid's trigger number counts fixtures across the whole world, body by body: if body 0 has
  // two fixtures, the first of body 1 is number 2.
  std::vector<b2Fixture*> fixtureAt;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fixtureAt.push_back(f);
  Glue glue;
  // Checked access: a body number out of range throws instead of reading past the list.
  auto bodyAt = [&](int i) { return made.at(static_cast<std::size_t>(i)); };
  for (const FrozenLine& f : frozen) glue.frozen.push_back({bodyAt(f.body), f.x, f.y});
  for (const FluidLine& f : fluids) {
    if (f.trigger < 0 || f.trigger >= static_cast<int>(fixtureAt.size())) continue;
    Fluid fluid = f.fluid;
    fluid.trigger = fixtureAt[static_cast<std::size_t>(f.trigger)];
    for (int b : f.affects) fluid.affects.push_back(bodyAt(b));
    for (int b : f.inside) fluid.inside.push_back(bodyAt(b));
    glue.fluids.push_back(fluid);
  }
  glue.listener.fluids = &glue.fluids;
  glue.bare = argc == 4;
  if (!glue.bare) world.SetContactListener(&glue.listener);
  // Zero, negative or non-numeric counts become one step, which also keeps the division below
  // valid.
  const int steps = std::max(1, std::atoi(argv[2]));
  const auto start = std::chrono::steady_clock::now();
  MeasuredWork(world, glue, steps);
  const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
  std::printf("ns per item %.0f\n", spent.count() / steps);
  if (character >= 0) std::printf("character y %.4f\n", bodyAt(character)->GetPosition().y);
  return 0;
}
