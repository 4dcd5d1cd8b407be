#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/device/Log.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

// Writes every contact callback as "<kind> <other object's name>".
struct Recorder : Component {
  std::vector<std::string> log;
  void OnTriggerEnter2D(Collider2D& other) override { log.push_back("enter " + other.gameObject().Name()); }
  void OnTriggerExit2D(Collider2D& other) override { log.push_back("leave " + other.gameObject().Name()); }
  void OnCollisionEnter2D(Collider2D& other) override { log.push_back("collide " + other.gameObject().Name()); }
};

using Seen = std::vector<std::string>;  // callbacks, in order

class Physics : public ::testing::Test {
 protected:
  Physics() {
    engine_.RegisterScene("Physics", [](Scene&) {});
    engine_.LoadScene("Physics");
  }

  GameObject& Make(const std::string& name, Vector2 at, GameObject* parent = nullptr) {
    GameObject& go = engine_.scene().CreateObject(name, parent ? &parent->transform() : nullptr);
    go.transform().SetLocalPosition({at.x, at.y, 0.0f});
    return go;
  }
  // A dynamic ball with a recorder.
  GameObject& Ball(const std::string& name, Vector2 at, float radius = 0.25f, float mass = 1.0f) {
    GameObject& go = Make(name, at);
    go.AddComponent<Rigidbody2D>().SetMass(mass);
    go.AddComponent<CircleCollider2D>(radius);
    go.AddComponent<Recorder>();
    return go;
  }
  // A static box (its own static body) with a recorder.
  GameObject& Box(const std::string& name, Vector2 at, Vector2 size, bool trigger = false) {
    GameObject& go = Make(name, at);
    go.AddComponent<BoxCollider2D>(size).SetTrigger(trigger);
    go.AddComponent<Recorder>();
    return go;
  }
  // Fixed steps of 0.02 s, one a frame.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine_.Frame(0.02f);
  }
  static Rigidbody2D& Body(GameObject& go) { return *go.GetComponent<Rigidbody2D>(); }
  static const Seen& Events(GameObject& go) { return go.GetComponent<Recorder>()->log; }
  static float Y(GameObject& go) { return go.transform().Position().y; }

  Engine engine_;
  PhysicsWorld& world_ = engine_.AddSubsystem<PhysicsWorld>();
};

TEST_F(Physics, BallDroppedOnABoxReportsOneCollisionOnBothSides) {
  GameObject& ball = Ball("Ball", {0.0f, 2.0f});
  GameObject& floor = Box("Floor", {0.0f, 0.0f}, {4.0f, 1.0f});
  Steps(150);  // falls, lands, rests for seconds
  EXPECT_EQ(Events(ball), (Seen{"collide Floor"}));
  EXPECT_EQ(Events(floor), (Seen{"collide Ball"}));
  EXPECT_NEAR(Y(ball), 0.75f, 0.02f);
}

TEST_F(Physics, BodiesPassingThroughATriggerReportEnterAndLeaveOnceOnBothSides) {
  struct Case {
    RigidbodyType2D type;
    Vector2 velocity;
  };
  // A falling dynamic ball, and a kinematic one moving across (Box2D itself pairs neither with a static
  // trigger's own kinematic cousins, so this covers our own overlap pass).
  for (Case c : {Case{RigidbodyType2D::Dynamic, {0.0f, 0.0f}}, Case{RigidbodyType2D::Kinematic, {0.0f, -3.0f}}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    GameObject& ball = Ball("Ball", {0.0f, 2.0f});
    Body(ball).SetBodyType(c.type);
    Body(ball).SetVelocity(c.velocity);
    GameObject& zone = Box("Zone", {0.0f, 0.0f}, {2.0f, 0.5f}, true);
    Steps(100);
    EXPECT_LT(Y(ball), -1.0f);
    EXPECT_EQ(Events(ball), (Seen{"enter Zone", "leave Zone"}));
    EXPECT_EQ(Events(zone), (Seen{"enter Ball", "leave Ball"}));
    engine_.scene().Destroy(ball);
    engine_.scene().Destroy(zone);
    Steps(1);
  }
}

TEST_F(Physics, AColliderThatDoesNotMeetTriggersPassesThemUnreportedAndStillCollides) {
  struct Case {
    RigidbodyType2D type;
    Vector2 velocity;
    Seen seen;  // by the ball
  };
  // Box2D's own pairs (a dynamic ball) and our overlap pass for still bodies (a kinematic one) alike.
  for (const Case& c : {Case{RigidbodyType2D::Dynamic, {0.0f, 0.0f}, {"collide Floor"}},
                        Case{RigidbodyType2D::Kinematic, {0.0f, -3.0f}, {}}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    GameObject& ball = Ball("Ball", {0.0f, 2.0f});
    Body(ball).SetBodyType(c.type);
    Body(ball).SetVelocity(c.velocity);
    ball.GetComponent<CircleCollider2D>()->SetMeetsTriggers(false);
    GameObject& zone = Box("Zone", {0.0f, 0.0f}, {2.0f, 0.5f}, true);
    GameObject& floor = Box("Floor", {0.0f, -2.0f}, {4.0f, 1.0f});
    Steps(100);
    EXPECT_EQ(Events(ball), c.seen);
    EXPECT_EQ(Events(zone), Seen{});
    for (GameObject* go : {&ball, &zone, &floor}) engine_.scene().Destroy(*go);
    Steps(1);
  }
}

TEST_F(Physics, MeetingTriggersAgainInsideOneReportsTheEnterAndTheLeaveWhenTurnedOff) {
  GameObject& ball = Ball("Ball", {0.0f, 0.0f});
  Body(ball).SetBodyType(RigidbodyType2D::Kinematic);
  auto& shape = *ball.GetComponent<CircleCollider2D>();
  shape.SetMeetsTriggers(false);
  GameObject& zone = Box("Zone", {0.0f, 0.0f}, {2.0f, 2.0f}, true);
  Steps(3);
  EXPECT_EQ(Events(zone), Seen{});
  shape.SetMeetsTriggers(true);
  Steps(3);
  shape.SetMeetsTriggers(false);
  Steps(3);
  EXPECT_EQ(Events(ball), (Seen{"enter Zone", "leave Zone"}));
  EXPECT_EQ(Events(zone), (Seen{"enter Ball", "leave Ball"}));
}

TEST_F(Physics, ADisabledColliderReportsNothing) {
  GameObject& ball = Ball("Ball", {0.0f, 2.0f});
  GameObject& zone = Box("Zone", {0.0f, 0.0f}, {2.0f, 0.5f}, true);
  zone.GetComponent<Collider2D>()->SetEnabled(false);
  GameObject& floor = Box("Floor", {0.0f, -2.0f}, {4.0f, 0.5f});
  floor.GetComponent<Collider2D>()->SetEnabled(false);
  Steps(100);
  EXPECT_LT(Y(ball), -3.0f);  // fell through both
  EXPECT_TRUE(Events(ball).empty());
  EXPECT_TRUE(Events(zone).empty());
  EXPECT_TRUE(Events(floor).empty());
}

TEST_F(Physics, TakingATouchedTriggerOutOfTheWorldReportsTheLeaveOnBothSides) {
  struct Case {
    const char* how;
    bool deactivateBall;  // else the zone's collider is switched off
  };
  for (Case c : {Case{"collider disabled", false}, Case{"ball deactivated", true}}) {
    SCOPED_TRACE(c.how);
    GameObject& ball = Ball("Ball", {0.0f, 0.0f});
    Body(ball).SetGravityScale(0.0f);
    GameObject& zone = Box("Zone", {0.0f, 0.0f}, {2.0f, 2.0f}, true);
    Steps(5);
    ASSERT_EQ(Events(zone), (Seen{"enter Ball"}));
    if (c.deactivateBall)
      ball.SetActive(false);
    else
      zone.GetComponent<Collider2D>()->SetEnabled(false);
    Steps(5);
    EXPECT_EQ(Events(ball), (Seen{"enter Zone", "leave Zone"}));
    EXPECT_EQ(Events(zone), (Seen{"enter Ball", "leave Ball"}));
    // Back in the world while still overlapping: a new touch.
    ball.SetActive(true);
    zone.GetComponent<Collider2D>()->SetEnabled(true);
    Steps(5);
    EXPECT_EQ(Events(zone), (Seen{"enter Ball", "leave Ball", "enter Ball"}));
    engine_.scene().Destroy(ball);
    engine_.scene().Destroy(zone);
    Steps(1);
  }
}

TEST_F(Physics, SwitchingABodyKinematicWhileTouchingReportsNoNewTouch) {
  GameObject& ball = Ball("Ball", {0.0f, 0.0f});
  Body(ball).SetGravityScale(0.0f);
  GameObject& zone = Box("Zone", {0.0f, 0.0f}, {2.0f, 2.0f}, true);
  Steps(3);
  Body(ball).SetKinematic(true);
  Steps(3);
  Body(ball).SetKinematic(false);
  Steps(3);
  EXPECT_EQ(Events(zone), (Seen{"enter Ball"}));
}

TEST_F(Physics, TriggerPairsOfStillBodiesLastWhileNothingMovesAndFollowEveryMove) {
  // A kinematic rubber segment at rest in a static zone, and a second static zone beside it.
  GameObject& segment = Ball("Segment", {0.0f, 0.0f});
  Body(segment).SetKinematic(true);
  GameObject& zone = Box("Zone", {0.0f, 0.0f}, {1.0f, 1.0f}, true);
  GameObject& other = Box("Other", {3.0f, 0.0f}, {1.0f, 1.0f}, true);
  Steps(50);
  EXPECT_EQ(Events(zone), (Seen{"enter Segment"})) << "one touch however long it lasts";
  segment.transform().SetPosition({3.0f, 0.0f, 0.0f});  // moved by its transform into the other zone
  Steps(2);
  EXPECT_EQ(Events(zone), (Seen{"enter Segment", "leave Segment"}));
  EXPECT_EQ(Events(other), (Seen{"enter Segment"}));
  zone.transform().SetPosition({3.0f, 0.5f, 0.0f});  // the static zone moves onto it
  Steps(2);
  EXPECT_EQ(Events(zone), (Seen{"enter Segment", "leave Segment", "enter Segment"}));
  Body(segment).SetVelocity({0.0f, 5.0f});  // moved by its own velocity out of both
  Steps(30);
  EXPECT_EQ(Events(other), (Seen{"enter Segment", "leave Segment"}));
  EXPECT_EQ(Events(zone), (Seen{"enter Segment", "leave Segment", "enter Segment", "leave Segment"}));
  // Within a step, enters come before leaves.
  EXPECT_EQ(Events(segment),
            (Seen{"enter Zone", "enter Other", "leave Zone", "enter Zone", "leave Other", "leave Zone"}));
}

// With nothing moving, the kept trigger pairs of still bodies follow colliders switched off and on and
// colliders added, on bodies of their own and on a body that keeps others: each change is one leave or one
// enter on both sides, in the next step.
TEST_F(Physics, TriggerPairsOfStillBodiesFollowCollidersDisabledEnabledAndAddedWithNothingMoving) {
  GameObject& segment = Ball("Segment", {0.0f, 0.0f});
  Body(segment).SetKinematic(true);
  GameObject& zone = Box("Zone", {0.0f, 0.0f}, {1.0f, 1.0f}, true);
  GameObject& far = Box("Far", {3.0f, 0.0f}, {1.0f, 1.0f}, true);
  Steps(5);
  ASSERT_EQ(Events(zone), (Seen{"enter Segment"}));
  Collider2D& zoneCollider = *zone.GetComponent<Collider2D>();
  zoneCollider.SetEnabled(false);
  Steps(3);
  EXPECT_EQ(Events(zone), (Seen{"enter Segment", "leave Segment"}));
  zoneCollider.SetEnabled(true);
  Steps(3);
  EXPECT_EQ(Events(zone), (Seen{"enter Segment", "leave Segment", "enter Segment"}));

  // A second collider on the segment's body, over the far zone: the body neither moves nor changes.
  GameObject& arm = Make("Arm", {3.0f, 0.0f}, &segment);
  Collider2D& armCollider = arm.AddComponent<CircleCollider2D>(0.25f);
  Steps(3);
  EXPECT_EQ(Events(far), (Seen{"enter Arm"}));
  armCollider.SetEnabled(false);
  Steps(3);
  EXPECT_EQ(Events(far), (Seen{"enter Arm", "leave Arm"}));
  armCollider.SetEnabled(true);
  Steps(3);
  EXPECT_EQ(Events(far), (Seen{"enter Arm", "leave Arm", "enter Arm"}));
  EXPECT_EQ(Events(zone), (Seen{"enter Segment", "leave Segment", "enter Segment"})) << "the first touch goes on";

  GameObject& added = Box("Added", {0.2f, 0.0f}, {1.0f, 1.0f}, true);  // a new zone over the resting segment
  Steps(3);
  EXPECT_EQ(Events(added), (Seen{"enter Segment"}));
  EXPECT_EQ(Events(segment),
            (Seen{"enter Zone", "leave Zone", "enter Zone", "enter Far", "leave Far", "enter Far", "enter Added"}));
}

TEST_F(Physics, CallbacksReachTheBodysObjectWhenTheColliderSitsOnAChild) {
  GameObject& character = Make("Character", {0.0f, 2.0f});
  character.AddComponent<Rigidbody2D>();
  character.AddComponent<Recorder>();
  GameObject& shape = Make("Shape", {0.0f, 0.0f}, &character);
  shape.AddComponent<CircleCollider2D>(0.25f);
  shape.AddComponent<Recorder>();
  Box("Zone", {0.0f, 0.0f}, {2.0f, 0.5f}, true);
  Steps(100);
  EXPECT_EQ(Events(character), (Seen{"enter Zone", "leave Zone"}));
  EXPECT_EQ(Events(shape), (Seen{"enter Zone", "leave Zone"}));
  EXPECT_EQ(shape.GetComponent<Collider2D>()->AttachedRigidbody(), character.GetComponent<Rigidbody2D>());
}

TEST_F(Physics, AColliderMovesToTheNearestBodyAsBodiesComeAndGo) {
  // The collider is enabled before the body on its object: it starts static, then joins the body.
  GameObject& ball = Make("Ball", {0.0f, 2.0f});
  ball.AddComponent<CircleCollider2D>(0.25f);
  Rigidbody2D& rb = ball.AddComponent<Rigidbody2D>();
  Steps(10);
  EXPECT_LT(Y(ball), 2.0f);
  EXPECT_EQ(ball.GetComponent<Collider2D>()->AttachedRigidbody(), &rb);
  // Without its body it is a static shape again, where it stands: another ball lands on it.
  rb.SetEnabled(false);
  EXPECT_EQ(ball.GetComponent<Collider2D>()->AttachedRigidbody(), nullptr);
  const float y = Y(ball);
  GameObject& other = Ball("Other", {0.0f, y + 2.0f});
  Steps(100);
  EXPECT_EQ(Y(ball), y);
  EXPECT_NEAR(Y(other), y + 0.5f, 0.02f);
  EXPECT_EQ(Events(other), (Seen{"collide Ball"}));
  // A static collider re-parented under a body joins it.
  GameObject& carrier = Make("Carrier", {5.0f, 3.0f});
  Rigidbody2D& carried = carrier.AddComponent<Rigidbody2D>();
  GameObject& crate = Box("Crate", {5.0f, 2.0f}, {0.5f, 0.5f});
  crate.transform().SetParent(&carrier.transform());
  Steps(10);
  EXPECT_EQ(crate.GetComponent<Collider2D>()->AttachedRigidbody(), &carried);
  EXPECT_LT(Y(crate), 1.9f);
}

// Destroys the other object on its first touch.
struct Destroyer : Component {
  void OnTriggerEnter2D(Collider2D& other) override { other.gameObject().scene().Destroy(other.gameObject()); }
};

TEST_F(Physics, ObjectsDestroyedWhileTouchingAreForgotten) {
  GameObject& ball = Ball("Ball", {0.0f, 0.0f});
  Body(ball).SetGravityScale(0.0f);
  GameObject& zone = Box("Zone", {0.0f, 0.0f}, {2.0f, 2.0f}, true);
  zone.AddComponent<Destroyer>();
  Steps(5);
  // The zone saw the ball come and, destroyed from its own callback, go; the ball's side is gone.
  EXPECT_EQ(Events(zone), (Seen{"enter Ball", "leave Ball"}));
  // A reload with touching objects leaves nothing behind to call.
  GameObject& ball2 = Ball("Ball2", {10.0f, 0.0f});
  Body(ball2).SetGravityScale(0.0f);
  Box("Zone2", {10.0f, 0.0f}, {2.0f, 2.0f}, true);
  Steps(2);
  ball2.SetActive(false);  // queues leaves for the next step
  engine_.LoadScene("Physics");
  Steps(5);
  EXPECT_TRUE(engine_.scene().Objects().empty());
}

TEST_F(Physics, OneStepOfAForceChangesTheVelocityByForceTimesStepOverMass) {
  world_.SetGravity({0.0f, 0.0f});
  for (float mass : {1.0f, 6.1f, 0.6f}) {
    SCOPED_TRACE(mass);
    GameObject& ball = Ball("Ball", {0.0f, 0.0f}, 0.4f, mass);
    Body(ball).SetVelocity({1.0f, 0.0f});
    Body(ball).AddForce({2000.0f, 0.0f});
    Body(ball).AddForce({0.0f, 2000.0f});  // forces accumulate
    Steps(1);
    EXPECT_NEAR(Body(ball).Velocity().x, 1.0f + 2000.0f * 0.02f / mass, 1e-3f);
    EXPECT_NEAR(Body(ball).Velocity().y, 2000.0f * 0.02f / mass, 1e-3f);
    // Applied over that one step only.
    Steps(1);
    EXPECT_NEAR(Body(ball).Velocity().y, 2000.0f * 0.02f / mass, 1e-3f);
    EXPECT_EQ(Body(ball).PendingForce(), (Vector2{}));
    engine_.scene().Destroy(ball);
  }
}

TEST_F(Physics, HorizontalDampingSlowsOnlyTheSidewaysSpeed) {
  GameObject& ball = Ball("Ball", {0.0f, 0.0f});
  Body(ball).SetHorizontalDamping(1.0f);
  Body(ball).SetVelocity({10.0f, 10.0f});
  Steps(50);  // one second
  EXPECT_NEAR(Body(ball).Velocity().x, 10.0f / std::pow(1.02f, 50.0f), 1e-3f);
  EXPECT_NEAR(Body(ball).Velocity().y, 10.0f - 9.81f, 1e-3f);  // gravity alone
  // The way it goes sideways levels off at speed / damping, however long it flies.
  Steps(500);
  EXPECT_NEAR(ball.transform().Position().x, 10.0f, 0.01f);
}

TEST_F(Physics, AContinuousBodyDoesNotPassThroughAThinMovingBody) {
  // A heavy plank 0.2 thick, free to move; a small ball at 60 units/s moves 1.2 a step, so it would be
  // above the plank at one step and below it at the next.
  world_.SetGravity({0.0f, 0.0f});
  for (bool continuous : {false, true}) {
    SCOPED_TRACE(continuous);
    GameObject& plank = Make("Plank", {0.0f, 0.0f});
    plank.AddComponent<Rigidbody2D>().SetMass(50.0f);
    plank.AddComponent<BoxCollider2D>(Vector2{3.0f, 0.2f});
    GameObject& ball = Ball("Ball", {0.0f, 3.0f}, 0.2f, 3.0f);
    Body(ball).SetContinuousCollision(continuous);
    Body(ball).SetVelocity({0.0f, -60.0f});
    Steps(10);
    EXPECT_EQ(Y(ball) > Y(plank), continuous) << "ball at " << Y(ball) << ", plank at " << Y(plank);
    engine_.scene().Destroy(ball);
    engine_.scene().Destroy(plank);
    Steps(1);
  }
}

TEST_F(Physics, AFrozenAxisHoldsExactlyUnderForceAndContactUntilItsBitIsCleared) {
  GameObject& ball = Ball("Ball", {0.3f, 2.0f});
  Body(ball).SetConstraints(FreezePositionX | FreezeRotation);
  Box("Ramp", {0.0f, 0.0f}, {4.0f, 0.5f});
  ball.GetComponent<Collider2D>()->SetFriction(0.0f);
  // A tilted floor would push it sideways; so does a steady force and a ball rolling into it.
  GameObject& pusher = Ball("Pusher", {-1.0f, 0.55f});
  Body(pusher).SetVelocity({5.0f, 0.0f});
  for (int i = 0; i < 100; ++i) {
    Body(ball).AddForce({50.0f, 0.0f});
    Steps(1);
    ASSERT_EQ(ball.transform().Position().x, 0.3f) << "step " << i;
    ASSERT_EQ(Body(ball).Velocity().x, 0.0f);
  }
  EXPECT_NEAR(Y(ball), 0.5f, 0.02f);  // y was free: it fell onto the floor
  Body(ball).SetConstraints(Body(ball).Constraints() & ~FreezePositionX);
  EXPECT_EQ(Body(ball).Constraints(), static_cast<std::uint32_t>(FreezeRotation));
  for (int i = 0; i < 10; ++i) {
    Body(ball).AddForce({50.0f, 0.0f});
    Steps(1);
  }
  EXPECT_GT(ball.transform().Position().x, 0.5f);
}

TEST_F(Physics, AKinematicBodyIgnoresGravityAndIsNotPushed) {
  GameObject& block = Make("Block", {0.0f, 0.0f});
  Rigidbody2D& rb = block.AddComponent<Rigidbody2D>();
  rb.SetKinematic(true);
  block.AddComponent<BoxCollider2D>(Vector2{1.0f, 1.0f});
  rb.SetVelocity({0.5f, 0.0f});
  GameObject& ball = Ball("Ball", {3.0f, 0.0f}, 0.25f, 50.0f);
  Body(ball).SetGravityScale(0.0f);
  Body(ball).SetVelocity({-10.0f, 0.0f});
  rb.AddForce({0.0f, 1000.0f});
  Steps(50);
  EXPECT_EQ(Events(ball), (Seen{"collide Block"}));
  EXPECT_GT(Body(ball).Velocity().x, 0.0f);  // bounced off
  EXPECT_NEAR(rb.Velocity().x, 0.5f, 1e-6f);
  EXPECT_EQ(rb.Velocity().y, 0.0f);
  EXPECT_NEAR(block.transform().Position().x, 0.5f, 1e-4f);
  EXPECT_EQ(block.transform().Position().y, 0.0f);
}

TEST_F(Physics, MovingAParentTeleportsItsChildBodiesAndKeepsTheirVelocity) {
  world_.SetGravity({0.0f, 0.0f});
  GameObject& stage = Make("Stage", {10.0f, 5.0f});
  stage.transform().SetLocalRotation(90.0f);
  GameObject& child = Make("Child", {1.0f, 0.0f}, &stage);
  child.AddComponent<Rigidbody2D>().SetVelocity({2.0f, 0.0f});
  child.AddComponent<CircleCollider2D>(0.1f);
  EXPECT_NEAR(child.transform().Position().x, 10.0f, 1e-5f);
  EXPECT_NEAR(child.transform().Position().y, 6.0f, 1e-5f);
  Steps(10);  // 0.2 s at 2 units/s along world x
  EXPECT_NEAR(child.transform().Position().x, 10.4f, 1e-4f);
  EXPECT_NEAR(child.transform().Position().y, 6.0f, 1e-4f);
  // Written back local to the rotated parent.
  EXPECT_NEAR(child.transform().LocalPosition().x, 1.0f, 1e-4f);
  EXPECT_NEAR(child.transform().LocalPosition().y, -0.4f, 1e-4f);

  stage.transform().Translate({-10.0f, 0.0f, 0.0f});
  Steps(1);
  EXPECT_NEAR(child.transform().Position().x, 0.44f, 1e-4f);
  EXPECT_NEAR(child.transform().Position().y, 6.0f, 1e-4f);
  EXPECT_NEAR(Body(child).Velocity().x, 2.0f, 1e-5f);
  // Setting the body's own position teleports it too.
  child.transform().SetPosition({-3.0f, -3.0f, 0.0f});
  Steps(1);
  EXPECT_NEAR(child.transform().Position().x, -2.96f, 1e-4f);
  EXPECT_NEAR(child.transform().Position().y, -3.0f, 1e-4f);
}

// Moves of transforms with no body or collider at or below them are skipped by the sync; a parent gained
// by re-parenting is followed from then on, as is every ancestor.
TEST_F(Physics, BodiesFollowAParentGainedLaterAndIgnoreOtherTransforms) {
  world_.SetGravity({0.0f, 0.0f});
  GameObject& ball = Ball("Ball", {0.0f, 0.0f});
  GameObject& wall = Box("Wall", {3.0f, 0.0f}, {1.0f, 1.0f});
  GameObject& camera = Make("Camera", {0.0f, 0.0f});
  Steps(1);
  camera.transform().Translate({1.0f, 0.0f, 0.0f});
  Steps(1);
  EXPECT_EQ(ball.transform().Position().x, 0.0f);

  GameObject& carrier = Make("Carrier", {5.0f, 5.0f});
  GameObject& outer = Make("Outer", {0.0f, 0.0f});
  carrier.transform().SetParent(&outer.transform());
  Steps(1);
  ball.transform().SetParent(&carrier.transform());
  wall.transform().SetParent(&carrier.transform());
  Steps(1);
  outer.transform().Translate({0.0f, 10.0f, 0.0f});
  Steps(1);
  EXPECT_NEAR(ball.transform().Position().y, 10.0f, 1e-5f);
  // The wall's static body moved with it: the ball, sent towards it, stops there.
  Body(ball).SetVelocity({20.0f, 0.0f});
  Steps(20);
  EXPECT_EQ(Events(ball), (Seen{"collide Wall"}));
  EXPECT_NEAR(ball.transform().Position().y, 10.0f, 1e-3f);
}

TEST_F(Physics, AMovingBodyStaysWhereItsParentWasMovedToStepAfterStep) {
  // Write-back keeps each parent's frame between steps: moving the parent must make it find it anew.
  world_.SetGravity({0.0f, 0.0f});
  GameObject& outer = Make("Outer", {0.0f, 0.0f});
  GameObject& parent = Make("Parent", {0.0f, 0.0f}, &outer);
  GameObject& ball = Ball("Ball", {0.0f, 0.0f});
  ball.transform().SetParent(&parent.transform());
  Body(ball).SetVelocity({1.0f, 0.0f});
  Steps(5);
  outer.transform().Translate({0.0f, 10.0f, 0.0f});
  Steps(5);
  EXPECT_NEAR(ball.transform().Position().x, 0.2f, 1e-4f);
  EXPECT_NEAR(Y(ball), 10.0f, 1e-4f);
}

TEST_F(Physics, ABodyMovedUnderAFallingBodyAtTheSameDepthKeepsToItsOwnBody) {
  // The still ball goes from a plain parent to a falling body's object, one level deep both times: from
  // then on the body above moves its transform, and write-back must keep setting it back.
  GameObject& holder = Make("Holder", {0.0f, 0.0f});
  GameObject& faller = Ball("Faller", {5.0f, 0.0f});
  GameObject& ball = Make("Ball", {0.0f, 0.0f}, &holder);
  ball.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
  Steps(2);
  ball.transform().SetParent(&faller.transform());
  Steps(30);
  EXPECT_LT(Y(faller), -1.0f);
  EXPECT_NEAR(ball.transform().Position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(Y(ball), 0.0f, 1e-4f);
}

TEST_F(Physics, StaticCollidersFollowTheirTransform) {
  GameObject& ball = Ball("Ball", {5.0f, 2.0f});
  GameObject& floor = Box("Floor", {0.0f, 0.0f}, {2.0f, 1.0f});
  floor.transform().SetPosition({5.0f, 0.0f, 0.0f});
  Steps(100);
  EXPECT_NEAR(Y(ball), 0.75f, 0.02f);
  EXPECT_EQ(Events(ball), (Seen{"collide Floor"}));
}

TEST_F(Physics, ADeactivatedBodyLeavesTheWorldAndComesBackWithItsVelocity) {
  world_.SetGravity({0.0f, 0.0f});
  GameObject& ball = Ball("Ball", {0.0f, 0.0f});
  Body(ball).SetVelocity({1.0f, 0.0f});
  GameObject& wall = Box("Wall", {0.5f, 0.0f}, {0.2f, 4.0f});
  wall.SetActive(false);  // not in the way while inactive
  Steps(25);
  ball.SetActive(false);
  const float x = ball.transform().Position().x;
  Steps(25);
  EXPECT_EQ(ball.transform().Position().x, x);
  ball.SetActive(true);
  Steps(25);
  EXPECT_NEAR(ball.transform().Position().x, x + 0.5f, 1e-4f);
  EXPECT_NEAR(Body(ball).Velocity().x, 1.0f, 1e-5f);
  EXPECT_TRUE(Events(ball).empty());
}

TEST_F(Physics, TimeScaleZeroStopsEverything) {
  GameObject& ball = Ball("Ball", {0.0f, 2.0f});
  GameObject& zone = Box("Zone", {0.0f, 1.0f}, {2.0f, 0.5f}, true);
  Body(ball).SetVelocity({1.0f, 0.0f});
  Steps(10);
  const Vector3 at = ball.transform().Position();
  const Vector2 v = Body(ball).Velocity();
  Time::SetTimeScale(0.0f);
  for (int i = 0; i < 200; ++i) engine_.Frame(1.0f / 60.0f);
  EXPECT_EQ(ball.transform().Position(), at);
  EXPECT_EQ(Body(ball).Velocity(), v);
  EXPECT_TRUE(Events(zone).empty());
}

// ---- buoyancy ------------------------------------------------------------------------------------

TEST(SubmergedArea, IsExactForCirclesAndClippedPolygons) {
  const float pi = 3.14159265f;
  struct Case {
    float surface;  // relative to the centre of a unit circle
    float area;
    float centroidY;
  };
  for (Case c : {Case{-2.0f, 0.0f, 0.0f}, Case{0.0f, pi / 2.0f, -4.0f / (3.0f * pi)}, Case{2.0f, pi, 0.0f},
                 // Chord at half the radius below the centre: area r^2 (pi/3 - sqrt(3)/4).
                 Case{-0.5f, pi / 3.0f - std::sqrt(3.0f) / 4.0f, -0.7050f}}) {
    SCOPED_TRACE(c.surface);
    const auto s = BuoyancyEffector2D::CircleBelow({3.0f, 1.0f}, 1.0f, 1.0f + c.surface);
    EXPECT_NEAR(s.area, c.area, 1e-4f);
    if (c.area > 0.0f) {
      EXPECT_NEAR(s.centroid.y, 1.0f + c.centroidY, 1e-3f);
    }
    EXPECT_NEAR(s.centroid.x, 3.0f, 1e-5f);
  }
  // A 2 x 1 box from y 0 to 1, clockwise, cut at 0.25; a triangle cut through a corner.
  const auto box = BuoyancyEffector2D::PolygonBelow({{0, 0}, {0, 1}, {2, 1}, {2, 0}}, 0.25f);
  EXPECT_NEAR(box.area, 0.5f, 1e-6f);
  EXPECT_NEAR(box.centroid.x, 1.0f, 1e-6f);
  EXPECT_NEAR(box.centroid.y, 0.125f, 1e-6f);
  const auto tri = BuoyancyEffector2D::PolygonBelow({{0, 0}, {2, 0}, {0, 2}}, 1.0f);
  EXPECT_NEAR(tri.area, 1.5f, 1e-6f);  // 2 minus the 0.5 above y = 1
  EXPECT_EQ(BuoyancyEffector2D::PolygonBelow({{0, 0}, {2, 0}, {0, 2}}, -1.0f).area, 0.0f);
}

class Buoyancy : public Physics {
 protected:
  Buoyancy() : water_(Box("Water", {0.0f, -2.0f}, {6.0f, 4.0f}, true)) {
    effector_ = &water_.AddComponent<BuoyancyEffector2D>();
    effector_->surfaceLevel = 2.0f;  // the box's top, at world y 0
    effector_->density = 30.0f;
  }
  // Where a 6.1 kg ball of radius 0.4 floats: submerged area = mass / density.
  static float FloatingY() {
    float lo = -0.4f;
    float hi = 0.4f;
    for (int i = 0; i < 60; ++i) {
      const float mid = 0.5f * (lo + hi);
      (BuoyancyEffector2D::CircleBelow({0.0f, mid}, 0.4f, 0.0f).area > 6.1f / 30.0f ? lo : hi) = mid;
    }
    return lo;
  }
  // Heights of successive tops of the bob.
  std::vector<float> Peaks(GameObject& ball, int steps) {
    std::vector<float> peaks;
    float before = Y(ball);
    float now = before;
    for (int i = 0; i < steps; ++i) {
      Steps(1);
      const float next = Y(ball);
      if (now > before && now >= next) peaks.push_back(now);
      before = now;
      now = next;
    }
    return peaks;
  }

  GameObject& water_;
  BuoyancyEffector2D* effector_;
};

TEST_F(Buoyancy, ABallSettlesNearTheSurfaceBobbingLessAndLess) {
  effector_->linearDrag = 2.0f;
  GameObject& ball = Ball("Ball", {0.0f, 1.0f}, 0.4f, 6.1f);
  const std::vector<float> peaks = Peaks(ball, 1000);
  ASSERT_GE(peaks.size(), 3u);
  for (std::size_t i = 1; i < peaks.size(); ++i) EXPECT_LT(peaks[i], peaks[i - 1]);
  EXPECT_NEAR(Y(ball), FloatingY(), 0.01f);
  EXPECT_NEAR(FloatingY(), 0.4f - 0.4f * 2.0f * 0.43f, 0.05f);  // about 40% of the area under
  EXPECT_NEAR(Body(ball).Velocity().y, 0.0f, 0.02f);
}

TEST_F(Buoyancy, DragOnlyWhileSinkingGivesTheRiseBack) {
  // Same ball, same drag: with the drag only on the way down it comes back up higher.
  float peak[2] = {};
  for (bool onlySinking : {false, true}) {
    effector_->linearDrag = 2.0f;
    effector_->dragOnlyWhenSinking = onlySinking;
    GameObject& ball = Ball("Ball", {0.0f, 1.0f}, 0.4f, 6.1f);
    const std::vector<float> peaks = Peaks(ball, 150);
    ASSERT_FALSE(peaks.empty());
    peak[onlySinking] = peaks.front();
    engine_.scene().Destroy(ball);
    Steps(1);
  }
  EXPECT_GT(peak[1], peak[0] + 0.05f);
}

TEST_F(Buoyancy, DryDragStopsASlowBobButHardlySlowsAFastBounce) {
  // A ball dropped into a fluid five times its density, with no linear drag: without dry drag it keeps
  // bouncing; with a dry drag below 3 units/s, the first, fast bounce comes back nearly as high, and the
  // bob that follows dies out for good.
  effector_->density = 60.0f;
  struct Seen {
    float firstPeak;
    float lastSwing;
  };
  auto drop = [&](float dry) {
    effector_->dryDrag = dry;
    effector_->dryDragBelowSpeed = 3.0f;
    GameObject& ball = Ball("Ball", {0.0f, 3.0f}, 0.4f, 6.1f);
    const std::vector<float> peaks = Peaks(ball, 400);
    float low = 9.0f, high = -9.0f;
    for (int i = 0; i < 100; ++i) {
      Steps(1);
      low = std::min(low, Y(ball));
      high = std::max(high, Y(ball));
    }
    engine_.scene().Destroy(ball);
    Steps(1);
    return Seen{peaks.empty() ? 0.0f : peaks.front(), high - low};
  };
  const Seen free = drop(0.0f);
  const Seen dry = drop(20.0f);
  EXPECT_GT(free.firstPeak, 2.5f);
  EXPECT_GT(free.lastSwing, 1.0f);
  EXPECT_GT(dry.firstPeak, 0.8f * free.firstPeak);
  EXPECT_LT(dry.lastSwing, 0.01f);
}

TEST_F(Buoyancy, ADisabledEffectorPushesNothingButItsTriggerStillReports) {
  effector_->linearDrag = 2.0f;
  GameObject& ball = Ball("Ball", {0.0f, 1.0f}, 0.4f, 6.1f);
  Steps(1000);
  ASSERT_NEAR(Y(ball), FloatingY(), 0.01f);
  ASSERT_EQ(Events(water_).back(), "enter Ball");
  water_.GetComponent<Recorder>()->log.clear();
  effector_->SetEnabled(false);
  Steps(100);
  EXPECT_LT(Y(ball), -5.0f);
  EXPECT_EQ(Events(water_), (Seen{"leave Ball"}));
}

// With its area tied to it, a disabled fluid has no area at all: a body inside it hears of the fluid only
// when it is enabled, and leaves it when it is disabled again, without moving.
TEST_F(Buoyancy, AnAreaTiedToTheEffectorComesAndGoesWithIt) {
  effector_->areaOnlyWhileEnabled = true;
  effector_->linearDrag = 2.0f;
  effector_->SetEnabled(false);
  GameObject& ball = Ball("Ball", {0.0f, -2.0f}, 0.4f, 6.1f);
  Body(ball).SetGravityScale(0.0f);  // stays in the middle of the water
  Steps(10);
  EXPECT_TRUE(Events(water_).empty()) << "a disabled fluid's area reports nothing";
  EXPECT_FALSE(water_.GetComponent<BoxCollider2D>()->Enabled());
  effector_->SetEnabled(true);
  Steps(2);
  EXPECT_EQ(Events(water_), (Seen{"enter Ball"}));
  effector_->SetEnabled(false);
  Steps(2);
  EXPECT_EQ(Events(water_), (Seen{"enter Ball", "leave Ball"}));
  // Enabled again with the body falling, the fluid holds it up.
  effector_->SetEnabled(true);
  Body(ball).SetGravityScale(1.0f);
  Steps(1000);
  EXPECT_NEAR(Y(ball), FloatingY(), 0.01f);
}

TEST_F(Buoyancy, OnlyTheTaggedBodiesFloat) {
  effector_->linearDrag = 2.0f;
  effector_->affectedTag = "Player";
  GameObject& player = Ball("Player", {-1.0f, 1.0f}, 0.4f, 6.1f);
  player.SetTag("Player");
  GameObject& other = Ball("Other", {1.0f, 1.0f}, 0.4f, 6.1f);
  Steps(1000);
  EXPECT_NEAR(Y(player), FloatingY(), 0.01f);
  EXPECT_LT(Y(other), -5.0f);
}

// ---- joints --------------------------------------------------------------------------------------

class Chain : public Physics {
 protected:
  // Seven segments from x -0.95 every 0.316 under a rubber node, the ends kinematic, linked by springs.
  Chain() : rubber_(Make("Rubber", {0.0f, 0.0f})) {
    for (int k = 0; k < 7; ++k) {
      GameObject& s = Make("Segment" + std::to_string(k), {-0.95f + 0.316f * static_cast<float>(k), 0.0f}, &rubber_);
      Rigidbody2D& rb = s.AddComponent<Rigidbody2D>();
      rb.SetMass(0.6f);
      rb.SetKinematic(k == 0 || k == 6);
      s.AddComponent<CircleCollider2D>(0.08f);
      segments_.push_back(&s);
    }
    for (int k = 0; k < 6; ++k) {
      auto& spring = segments_[k]->AddComponent<SpringJoint2D>();
      spring.connectedBody = &Body(*segments_[k + 1]);
      spring.distance = 0.316f;
      spring.frequency = 4.0f;
      spring.dampingRatio = 0.1f;
      spring.minLength = 0.1f;
      spring.maxLength = 0.6f;
    }
  }
  float Middle() { return Y(*segments_[3]); }
  float MeanMiddle(int steps) {
    float sum = 0.0f;
    for (int i = 0; i < steps; ++i) {
      Steps(1);
      sum += Middle();
    }
    return sum / static_cast<float>(steps);
  }

  GameObject& rubber_;
  std::vector<GameObject*> segments_;
};

TEST_F(Chain, SagsUnderADroppedBallAndSpringsBack) {
  Steps(100);
  const float rest = MeanMiddle(100);  // a lightly damped band keeps swinging a little
  EXPECT_LT(rest, 0.0f);               // the links carry their own weight
  GameObject& ball = Ball("Ball", {0.0f, 1.5f}, 0.4f, 6.1f);
  float lowest = rest;
  for (int i = 0; i < 150; ++i) {
    Steps(1);
    lowest = std::min(lowest, Middle());
  }
  EXPECT_LT(lowest, rest - 0.3f);
  EXPECT_GT(Y(ball), Middle());                             // held in the band, not through it
  EXPECT_EQ(segments_[0]->transform().Position().y, 0.0f);  // kinematic ends stay put
  ball.SetActive(false);
  float highest = Middle();
  for (int i = 0; i < 50; ++i) {
    Steps(1);
    highest = std::max(highest, Middle());
  }
  EXPECT_GT(highest, rest);  // springs back past its resting sag
  EXPECT_NEAR(MeanMiddle(200), rest, 0.1f);
}

TEST_F(Chain, SpringSettingsChangedAfterTheJointsExistTakeEffect) {
  Steps(100);
  const float stiff = MeanMiddle(100);
  for (int k = 0; k < 6; ++k) segments_[k]->GetComponent<SpringJoint2D>()->frequency = 1.0f;
  Steps(100);
  EXPECT_LT(MeanMiddle(100), stiff - 0.05f) << "a softer band sags further";
}

TEST_F(Chain, JointsComeBackWithTheirBodies) {
  rubber_.SetActive(false);
  Steps(5);
  rubber_.SetActive(true);
  GameObject& ball = Ball("Ball", {0.0f, 1.5f}, 0.4f, 6.1f);
  Steps(100);
  for (int k = 0; k < 6; ++k) {
    const Vector3 d = segments_[k + 1]->transform().Position() - segments_[k]->transform().Position();
    EXPECT_LT(std::hypot(d.x, d.y), 0.61f) << "link " << k;
  }
  EXPECT_GT(Y(ball), -2.0f);
}

TEST_F(Physics, AHingeToAFixedPointSwingsWithinItsLimits) {
  GameObject& arm = Make("Arm", {1.0f, 0.0f});
  arm.AddComponent<Rigidbody2D>();
  arm.AddComponent<BoxCollider2D>(Vector2{2.0f, 0.2f});  // a rod hinged at its end
  auto& hinge = arm.AddComponent<HingeJoint2D>();
  hinge.anchor = {-1.0f, 0.0f};
  hinge.connectedAnchor = {0.0f, 0.0f};  // world point
  hinge.useLimits = true;
  hinge.lowerAngle = -30.0f;
  hinge.upperAngle = 30.0f;
  float lowestY = 0.0f;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    const Vector3 p = arm.transform().Position();
    EXPECT_NEAR(std::hypot(p.x, p.y), 1.0f, 0.01f);
    lowestY = std::min(lowestY, p.y);
  }
  EXPECT_NEAR(lowestY, -0.5f, 0.03f);  // sin(30 degrees)
}

// ---- bad input -----------------------------------------------------------------------------------

TEST_F(Physics, BadPolygonsAreLoggedAndStillCollide) {
  struct Case {
    const char* what;
    std::vector<Vector2> points;
    float top;  // of the shape that replaces it: the hull, or a box of the bounds
  };
  std::vector<Vector2> many;  // twelve points on an ellipse
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * 0.5235988f;
    many.push_back({std::cos(a), std::sin(a) * 0.5f});
  }
  const std::vector<Case> cases = {
      {"two points", {{-1.0f, -0.5f}, {1.0f, 0.5f}}, 0.5f},
      {"collinear", {{-1.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}}, 0.005f},
      {"concave", {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 0.5f}, {0.0f, -0.5f}, {-1.0f, 0.5f}}, 0.5f},
      {"more than eight", many, 0.5f},
      {"none", {}, 0.005f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Log::Capture(20);
    GameObject& poly = Make("Poly", {0.0f, 0.0f});
    poly.AddComponent<PolygonCollider2D>(c.points);
    EXPECT_TRUE(engine::Log::CapturedContaining("PolygonCollider2D on Poly"));
    engine::Log::Capture(0);
    GameObject& ball = Ball("Ball", {0.0f, 1.5f});
    Steps(100);
    EXPECT_NEAR(Y(ball), c.top + 0.25f, 0.03f);
    engine_.scene().Destroy(ball);
    engine_.scene().Destroy(poly);
    Steps(1);
  }
}

TEST_F(Physics, AConvexPolygonIsTakenAsItIs) {
  engine::Log::Capture(20);
  GameObject& poly = Make("Poly", {0.0f, 0.0f});
  poly.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  poly.AddComponent<PolygonCollider2D>(
      std::vector<Vector2>{{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.25f}, {-0.5f, 0.25f}});
  EXPECT_FALSE(engine::Log::CapturedContaining("PolygonCollider2D"));
  engine::Log::Capture(0);
  GameObject& ball = Ball("Ball", {0.0f, 1.5f});
  Steps(100);
  EXPECT_NEAR(Y(ball), 0.5f + 0.25f, 0.03f);  // its top, scaled
}

}  // namespace
