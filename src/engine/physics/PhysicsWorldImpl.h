#pragma once

// Engine-side state behind the physics components. Included only by the physics .cpp files.

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

struct Rigidbody2D::Body {
  b2Body* body = nullptr;
  std::uint64_t syncedStamp = 0;
  b2Vec2 lockPosition{0.0f, 0.0f};     // where frozen axes are held during a step
  int depth = 0;                       // in the hierarchy: parents write back first
  const Transform* parent = nullptr;   // its transform's parent when last sorted
  bool underBody = false;              // another body above it moves its transform
  b2Vec2 writtenPosition{0.0f, 0.0f};  // the pose its transform last matched
  float writtenAngle = 0.0f;
};

struct Collider2D::Fixture {
  b2Fixture* fixture = nullptr;
  b2Body* body = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // none: `body` is this collider's own static body
  std::uint64_t syncedStamp = 0;     // own static body, or the shape's pose under its body
  Vector3 scale{1.0f, 1.0f, 1.0f};   // the lossy scale the shape was built with
};

struct Joint2D::Impl {
  b2Joint* joint = nullptr;
  bool lost = false;                      // the connected body was destroyed: never recreated
  Rigidbody2D* self = nullptr;            // the body on the joint's own object, once found
  const SpringJoint2D* spring = nullptr;  // the joint itself when it is a spring
  // What the joint was last refreshed for: nothing is redone while all of it stays the same.
  struct Inputs {
    b2Joint* joint = nullptr;
    b2Body* a = nullptr;
    b2Body* b = nullptr;
    b2BodyType typeA = b2_staticBody;
    b2BodyType typeB = b2_staticBody;
    float massA = 0.0f;
    float massB = 0.0f;
    float frequency = 0.0f;
    float dampingRatio = 0.0f;
    bool operator==(const Inputs&) const = default;
  };
  Inputs refreshed;
  const Rigidbody2D* refreshedConnection = nullptr;  // `connectedBody` when last refreshed
  bool everRefreshed = false;
};

struct PhysicsWorld::Impl {
  enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter };
  struct Event {
    EventKind kind;
    Collider2D* a;
    Collider2D* b;
  };
  struct Pair {
    Collider2D* a;
    Collider2D* b;
    bool trigger;
  };
  // Touching pairs in the order found, with their keys sorted for lookups (a few dozen pairs: sorted
  // vectors cost less than hashing them every step). Either order of a pair names the same pair.
  class PairSet {
   public:
    const std::vector<Pair>& Pairs() const { return pairs_; }
    void Add(const Pair& p) { pairs_.push_back(p); }
    void Clear() { pairs_.clear(); }
    // Done adding: a pair added twice counts once, as first added.
    void Index();
    bool Contains(const Pair& p) const { return std::binary_search(keys_.begin(), keys_.end(), KeyOf(p)); }
    // Drops every pair naming `c`; true when there was one.
    bool Forget(const Collider2D& c);
    void Swap(PairSet& other) {
      pairs_.swap(other.pairs_);
      keys_.swap(other.keys_);
    }

   private:
    using Key = std::pair<std::uintptr_t, std::uintptr_t>;
    static Key KeyOf(const Pair& p) {
      const auto x = reinterpret_cast<std::uintptr_t>(p.a), y = reinterpret_cast<std::uintptr_t>(p.b);
      return {std::min(x, y), std::max(x, y)};
    }
    std::vector<Pair> pairs_;
    std::vector<Key> keys_;
    std::vector<std::pair<Key, std::size_t>> scratch_;
  };

  Impl();
  ~Impl();

  // Components entering and leaving the world.
  void AddBody(Rigidbody2D& rb);
  void RemoveBody(Rigidbody2D& rb);
  void ForgetBody(Rigidbody2D& rb);  // it is being destroyed
  void AddCollider(Collider2D& c);
  // Takes the fixture out; `keepContacts` keeps its touching pairs (a rebuild), else their leaves queue.
  void RemoveCollider(Collider2D& c, bool keepContacts = false);
  void Purge(Collider2D& c);  // it is being destroyed: forget every event and pair naming it
  void AddJoint(Joint2D& j);
  void RemoveJoint(Joint2D& j);
  void AddEffector(BuoyancyEffector2D& e);
  void RemoveEffector(BuoyancyEffector2D& e);
  // Mass from the rigidbody's setting with the shapes' centre and inertia.
  void ApplyMass(Rigidbody2D& rb);
  void ApplyType(Rigidbody2D& rb);
  // Re-attaches every collider in the world under `root` (a body appeared or left above them).
  void ReattachColliders(GameObject& root);

  void Step(float dt, int velocityIterations, int positionIterations);

  b2World world;
  b2Body* ground = nullptr;  // anchor of joints to a fixed point
  std::vector<Rigidbody2D*> bodies;
  bool bodiesSorted = true;
  std::vector<Collider2D*> colliders;
  std::vector<Joint2D*> joints;
  std::vector<BuoyancyEffector2D*> effectors;
  // Pairs touching after the last step: those of Box2D's contacts (one body dynamic), then trigger pairs
  // among static and kinematic bodies, which Box2D leaves out. No pair can be in both.
  PairSet touching;
  PairSet still;
  PairSet nextTouching;
  PairSet nextStill;
  std::vector<Event> events;
  // What the still pairs were last queried for: the poses and types of the bodies that are not dynamic,
  // and the fixture set.
  struct StillPose {
    const b2Body* body;
    b2BodyType type;
    b2Transform pose;
  };
  std::vector<StillPose> stillPoses;
  std::uint64_t syncedStamp = 0;  // the transform stamp of the last sync
  std::uint64_t fixtureChanges = 1;
  std::uint64_t queriedFixtureChanges = 0;
  // Bodies under a fluid's dry friction this step, with the friction's deceleration.
  std::vector<std::pair<b2Body*, float>> underDryFriction;
  // Each fluid's bodies, with what they were found for.
  struct Fluid {
    const BuoyancyEffector2D* effector = nullptr;
    std::uint64_t touchingChanges = 0;
    std::uint64_t bodyChanges = 0;
    std::uint64_t fixtureChanges = 0;
    std::string affectedTag;
    std::vector<b2Body*> bodies;
  };
  std::vector<Fluid> fluids;
  std::uint64_t touchingChanges = 1;  // counts changes of the touching and still pairs
  // Told by Box2D of every touch that begins or ends: while none does, the touching pairs stay as they are.
  struct TouchListener : b2ContactListener {
    bool changed = true;
    void BeginContact(b2Contact*) override { changed = true; }
    void EndContact(b2Contact*) override { changed = true; }
  };
  TouchListener touches;
  std::uint64_t collectedFixtureChanges = 0;
  // Counts what joints depend on: bodies coming and going, their types and masses, joints added or lost.
  std::uint64_t bodyChanges = 1;
  // Counts velocities set from outside, and whether a kinematic body was under way when last counted.
  std::uint64_t velocityChanges = 0;
  std::pair<std::uint64_t, std::uint64_t> kinematicChecked{0, 0};
  bool kinematicUnderWay = false;
  // The bodies held on an axis, and those write-back looks at, with what they were found for.
  std::vector<Rigidbody2D*> frozen;
  std::uint64_t frozenFound = 0;
  std::vector<Rigidbody2D*> movers;
  std::tuple<std::uint64_t, std::uint64_t, bool> moversFound{0, 0, false};
  // A parent's pose as write-back needs it, for the bodies under it that no other body moves (write-back
  // never changes it), kept while no transform on its chain changes and the movers stay the same: its
  // world rotation and, when nothing from it up to the root is rotated or scaled, the local positions up
  // its chain, root first (`parentOffsets`, from `first`).
  // A world point's coordinates in its space are then the point less each of those in turn: the same
  // subtractions Transform::InverseTransformPoint makes, without its walk up and its checks at each step.
  // A chain with a body on it is never kept: write-back moves that body without a stamp.
  struct ParentFrame {
    const Transform* parent = nullptr;
    bool kept = false;
    float rotation = 0.0f;
    bool plain = false;
    std::size_t first = 0;
    std::size_t count = 0;
  };
  std::uint64_t parentFramesStamp = 0;  // the transform stamp the frames were found at
  std::vector<ParentFrame> parentFrames;
  std::vector<b2Vec2> parentOffsets;
  std::uint64_t sorts = 0;  // counts the sorts of `bodies` into write-back order
  // Set when a force was added (or a body with one came) since the last step: only then are the bodies'
  // forces looked at. The dynamic bodies with horizontal damping are found again when bodies or their
  // damping change.
  bool forcesPending = true;
  std::uint64_t dampingChanges = 0;
  std::vector<Rigidbody2D*> damped;
  std::pair<std::uint64_t, std::uint64_t> dampedFound{0, 0};
  std::uint64_t refreshedBodyChanges = 0;
  std::uint64_t refreshedFixtureChanges = 0;
  // The fields a joint's own settings are read from, as of the last refresh, side by side: while bodies
  // and shapes stay the same and every joint is settled (made, or dropped, for its bodies as they are),
  // the joints need looking at only when one of these changed.
  struct JointWatch {
    const Joint2D* joint = nullptr;
    const SpringJoint2D* spring = nullptr;
    const Rigidbody2D* connection = nullptr;
    float frequency = 0.0f;
    float dampingRatio = 0.0f;
  };
  std::vector<JointWatch> jointWatch;
  bool jointsSettled = false;
  // Set by whatever may move a body that is not dynamic (teleports, changes of type).
  bool stillMayHaveMoved = true;

 private:
  void RefreshJoints();
  bool JointSettingsSame() const;
  void SyncFromTransforms();
  void HoldFrozenAxesBefore();
  void HoldFrozenAxesAfter();
  void ApplyForces(float dt);
  void ApplyBuoyancy(BuoyancyEffector2D& e, float dt);
  void HoldUnderDryFriction(float dt);
  void WriteBack();
  const ParentFrame& FrameOf(const Transform& parent);
  void CollectTouching();
  void ForgetTouching(const Collider2D& c);
  // Queries the still pairs again when something they depend on changed; true when it did.
  bool CollectKinematicTriggers();
  bool StillBodiesChanged();
  bool KinematicUnderWay();
  const std::vector<Rigidbody2D*>& FrozenBodies();
  const std::vector<b2Body*>& BodiesIn(const BuoyancyEffector2D& e);
  void DeliverEvents();
  void DeliverTo(Collider2D& self, Collider2D& other, EventKind kind);
  void CreateFixture(Collider2D& c);
  bool CreateJoint(Joint2D& j, b2Body* a, b2Body* b);
  // The bodies a joint links (b may be the ground); false while either is out of the world.
  bool JointBodies(Joint2D& j, b2Body*& a, b2Body*& b) const;
  void DestroyJointsOf(b2Body* body);
};

// The world point of a point in the collider's object space, in the space of its body.
b2Vec2 ToBodySpace(const Transform& shapeSpace, const Transform& bodySpace, Vector2 p);
// Submerged part of one fixture below world height `surfaceY`: area and world centroid.
struct SubmergedPart {
  float area = 0.0f;
  float totalArea = 0.0f;
  b2Vec2 centroid{0.0f, 0.0f};
};
SubmergedPart SubmergedPartOf(const b2Fixture& f, float surfaceY);

// The current engine's world, or none when no world was added.
inline PhysicsWorld::Impl* World() {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? &w->impl() : nullptr;
}

}  // namespace engine
