// The physics peer: raw Box2D building the world that tolvane_measure capture-world wrote (the same
// bodies, fixtures, masses and springs, in the same list order) and stepping it as the game does.
//
//   tolvane_peer_box2d FILE N   N steps of 0.02 s with 8 velocity and 3 position iterations (callgrind
//                               counts MeasuredWork)

#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// C linkage keeps the symbol name plain and noinline keeps the call real, so a profiler can find
// the function by name and leave out the reading and building of the world.
extern "C" __attribute__((noinline)) void MeasuredWork(b2World& world, int steps) {
  for (int i = 0; i < steps; ++i) world.Step(0.02f, 8, 3);
}

namespace {

// One fixture line, kept until the bodies exist. Both shapes are held by value because def has
// only a pointer to its shape, and isCircle tells which of them was filled.
struct Fixture {
  int body;
  bool isCircle;
  b2FixtureDef def;
  b2CircleShape circle;
  b2PolygonShape polygon;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s WORLD-FILE STEPS\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1]);
  // This gravity holds only until a gravity line in the file replaces it.
  b2World world(b2Vec2(0.0f, -9.81f));
  world.SetAllowSleeping(true);
  std::vector<b2BodyDef> bodies;
  std::vector<b2MassData> masses;
  std::vector<Fixture> fixtures;
  std::vector<b2DistanceJointDef> joints;
  std::vector<std::pair<int, int>> jointBodies;
  std::string line;
  // The first word of a line selects how the rest is read, and a line with another word is passed
  // over. Nothing is created yet, so fixtures and joints can name bodies by number.
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string kind;
    row >> kind;
    if (kind == "gravity") {
      b2Vec2 g;
      row >> g.x >> g.y;
      world.SetGravity(g);
    } else if (kind == "body") {
      int index = 0, type = 0, fixedRotation = 0, awake = 0, sleep = 0;
      b2BodyDef def;
      b2MassData mass;
      // The number in index is read just to step past it: a body's number is its place among the
      // body lines, so they must come in the order 0, 1, 2.
      row >> index >> type >> def.position.x >> def.position.y >> def.angle >> def.linearVelocity.x >>
          def.linearVelocity.y >> def.angularVelocity >> def.linearDamping >> def.angularDamping >> def.gravityScale >>
          fixedRotation >> awake >> sleep >> mass.mass >> mass.center.x >> mass.center.y >> mass.I;
      // The file holds Box2D's own enum value: 0 static, 1 kinematic, 2 dynamic.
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
        // Set works out the hull, normals and centroid, which the file does not carry.
        f.polygon.Set(points.data(), count);
      }
      f.isCircle = shape == "circle";
      fixtures.push_back(f);
    } else if (kind == "distance") {
      b2DistanceJointDef def;
      int a = 0, b = 0, collide = 0;
      row >> a >> b >> def.localAnchorA.x >> def.localAnchorA.y >> def.localAnchorB.x >> def.localAnchorB.y >>
          def.length >> def.minLength >> def.maxLength >> def.stiffness >> def.damping >> collide;
      def.collideConnected = collide != 0;
      joints.push_back(def);
      // Kept beside joints at the same position, since the definition needs body pointers that do
      // not exist yet.
      jointBodies.emplace_back(a, b);
    }
  }
  // Box2D puts new bodies, fixtures and joints at the head of its lists: made in reverse, they end up
  // in the order written.
  std::vector<b2Body*> made(bodies.size());
  // The test comes before the decrement, so the unsigned index stops cleanly at 0 and an empty
  // list is skipped. Three bodies are made as 2, 1, 0 and then listed as 0, 1, 2.
  for (std::size_t i = bodies.size(); i-- > 0;) made[i] = world.CreateBody(&bodies[i]);
  for (std::size_t i = fixtures.size(); i-- > 0;) {
    Fixture& f = fixtures[i];
    // The shape pointer is set only now, because the vector moved its entries as it grew and an
    // earlier pointer could dangle. CreateFixture clones the shape.
    f.def.shape = f.isCircle ? static_cast<const b2Shape*>(&f.circle) : &f.polygon;
    made[static_cast<std::size_t>(f.body)]->CreateFixture(&f.def);
  }
  // Must follow the fixtures: adding one with a density makes Box2D recompute the body's mass,
  // which would overwrite the recorded values.
  for (std::size_t i = 0; i < made.size(); ++i)
    if (made[i]->GetType() == b2_dynamicBody) made[i]->SetMassData(&masses[i]);
  for (std::size_t i = joints.size(); i-- > 0;) {
    joints[i].bodyA = made[static_cast<std::size_t>(jointBodies[i].first)];
    joints[i].bodyB = made[static_cast<std::size_t>(jointBodies[i].second)];
    world.CreateJoint(&joints[i]);
  }
  // Text that is not a number gives 0 from atoi; raising it to 1 also keeps the division below
  // valid.
  const int steps = std::max(1, std::atoi(argv[2]));
  const auto start = std::chrono::steady_clock::now();
  MeasuredWork(world, steps);
  const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
  std::printf("ns per item %.0f\n", spent.count() / steps);
  return 0;
}
