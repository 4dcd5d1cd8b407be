#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

template <class T>
void Erase(std::vector<T*>& v, T* x) {
  // The rest keep their order, so removing a body leaves a depth-sorted list sorted. A pointer
  // that is not in the list changes nothing.
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// A root has depth 0, its child 1. WriteBack sorts by this so that parents are written before
// their children.
int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
  return d;
}

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    // Any value other than Kinematic or Static is treated as dynamic.
    default:
      return b2_dynamicBody;
  }
}

// Relies on CreateFixture, which stores the collider's address in the fixture's user data.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Null for the ground and for the static bodies made for colliders without a rigidbody, since only
// AddBody fills the user data. Call it on bodies that AddBody made if the result is used
// unchecked.
Rigidbody2D* RigidbodyOf(b2Body* b) { return reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer); }

// The nearest rigidbody in the world at or above `t`: the body a collider there belongs to.
Rigidbody2D* NearestBody(const Transform& t) {
  for (const Transform* at = &t; at; at = at->Parent())
    for (const auto& c : at->gameObject().Components())
      if (auto* rb = GameObject::As<Rigidbody2D>(c.get()); rb && rb->Internal() && rb->Internal()->body) return rb;
  return nullptr;
}

// A body that is not dynamic stays as asleep as it was: put somewhere, it does not move by itself, and
// whatever dynamic body it touches there wakes it in the next step (dynamic bodies never sleep).
// Waking it would have Box2D step it on its own for half a second (the world shifts every stage at every
// landing).
void Teleport(b2Body* body, const Transform& t) {
  const Vector3 p = t.Position();
  body->SetTransform({p.x, p.y}, t.Rotation() * Mathf::Deg2Rad);
  if (body->GetType() == b2_dynamicBody) body->SetAwake(true);
}

// Whether a transform between `from` (included) and `stop` (excluded) changed after `stamp`.
bool ChangedBelow(const Transform& from, const Transform& stop, std::uint64_t stamp) {
  // `stop` is left out because moving the body as a whole does not change where the collider sits
  // within it. If `stop` is not an ancestor, the walk ends at the root.
  for (const Transform* t = &from; t && t != &stop; t = t->Parent())
    if (t->ChangeStamp() > stamp) return true;
  return false;
}

// Box2D's collision filter: triggers are a category of their own, which a collider that does not meet
// triggers leaves out of its mask. Everything else meets everything, as with Box2D's default filter.
constexpr std::uint16_t kSolidCategory = 0x0001;
constexpr std::uint16_t kTriggerCategory = 0x0002;

b2Filter FilterOf(const Collider2D& c) {
  b2Filter filter;
  filter.categoryBits = c.IsTrigger() ? kTriggerCategory : kSolidCategory;
  filter.maskBits = c.MeetsTriggers() ? 0xFFFF : static_cast<std::uint16_t>(~kTriggerCategory);
  return filter;
}

bool FiltersMeet(const b2Fixture& a, const b2Fixture& b) {
  const b2Filter& fa = a.GetFilterData();
  const b2Filter& fb = b.GetFilterData();
  return (fa.maskBits & fb.categoryBits) != 0 && (fb.maskBits & fa.categoryBits) != 0;
}

// Sensor pairs that Box2D never makes: a trigger on a static or kinematic body against another
// non-dynamic body, at least one of them kinematic.
class KinematicOverlapQuery : public b2QueryCallback {
 public:
  KinematicOverlapQuery(b2Fixture* trigger, std::vector<b2Fixture*>& out) : trigger_(trigger), out_(out) {}
  bool ReportFixture(b2Fixture* f) override {
    const b2Body* a = trigger_->GetBody();
    const b2Body* b = f->GetBody();
    if (b == a || b->GetType() == b2_dynamicBody || !FiltersMeet(*trigger_, *f)) return true;
    if (a->GetType() != b2_kinematicBody && b->GetType() != b2_kinematicBody) return true;
    if (b2TestOverlap(trigger_->GetShape(), 0, f->GetShape(), 0, a->GetTransform(), b->GetTransform()))
      out_.push_back(f);
    return true;
  }

 private:
  b2Fixture* trigger_;
  std::vector<b2Fixture*>& out_;
};

}  // namespace

// ---- world ---------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() : world(b2Vec2(0.0f, -9.81f)) {
  // Only non-dynamic bodies may sleep (a resting rubber costs nothing then); dynamic ones stay awake so
  // that forces added from outside and disabled supports always take effect.
  world.SetAllowSleeping(true);
  world.SetContactListener(&touches);
  b2BodyDef def;
  ground = world.CreateBody(&def);
}

// Only the components' handles are cleared; the Box2D objects themselves are freed with `world`.
// The unchecked dereferences hold because a component gets its state struct before it enters a
// list.
PhysicsWorld::Impl::~Impl() {
  // Components outliving the world must not point into it.
  for (Rigidbody2D* rb : bodies) rb->body_->body = nullptr;
  for (Collider2D* c : colliders) *c->fixture_ = Collider2D::Fixture{};
  for (Joint2D* j : joints) j->impl_->joint = nullptr;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

// Callers must be ready for null, as there may be no current engine.
PhysicsWorld* PhysicsWorld::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetSubsystem<PhysicsWorld>() : nullptr;
}

Vector2 PhysicsWorld::Gravity() const {
  const b2Vec2 g = impl_->world.GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vector2 gravity) { impl_->world.SetGravity({gravity.x, gravity.y}); }

void PhysicsWorld::FixedStep(float dt) {
  if (!adopted_) AdoptRunningComponents();
  impl_->Step(dt, velocityIterations, positionIterations);
}

// Objects already enabled when the world was added never reached it: take them in now.
void PhysicsWorld::AdoptRunningComponents() {
  // Set before the early return, so the scan is tried once, on the first step, even if no scene is
  // running then.
  adopted_ = true;
  Engine* engine = Engine::CurrentOrNull();
  if (!engine || !engine->scene().IsRunning()) return;
  const auto& objects = engine->scene().Objects();
  auto each = [&](auto&& visit) {
    for (const auto& go : objects)
      if (!go->IsDestroyed() && go->ActiveInHierarchy())
        for (const auto& c : go->Components())
          if (c->Enabled()) visit(*c);
  };
  // Bodies go first, so that the colliders of the next pass find their rigidbody at once instead
  // of getting a static body and being rebuilt.
  each([&](Component& c) {
    if (auto* rb = dynamic_cast<Rigidbody2D*>(&c); rb && !(rb->body_ && rb->body_->body)) impl_->AddBody(*rb);
  });
  each([&](Component& c) {
    if (auto* col = dynamic_cast<Collider2D*>(&c); col && !(col->fixture_ && col->fixture_->fixture))
      impl_->AddCollider(*col);
  });
  // No check for earlier registration is needed here: AddJoint and AddEffector ignore what is
  // already in their lists.
  each([&](Component& c) {
    if (auto* j = dynamic_cast<Joint2D*>(&c)) impl_->AddJoint(*j);
    if (auto* e = dynamic_cast<BuoyancyEffector2D*>(&c)) impl_->AddEffector(*e);
  });
}

void PhysicsWorld::BeforeSceneUnload() {
  // The leaving objects queue their leaves as they are disabled; each collider's destructor then drops
  // what names it, so nothing reaches a freed object.
}

// The order matters: joints and forces need the synced poses, the frozen axes are recorded before
// the solver can move them, and callbacks come last, when the transforms hold the new poses and
// the pair sets are complete.
void PhysicsWorld::Impl::Step(float dt, int velocityIterations, int positionIterations) {
  SyncFromTransforms();
  RefreshJoints();
  // Contacts of teleported, re-typed or new shapes exist before the solver runs (no flicker of
  // leave and enter when a body turns kinematic or dynamic while touching).
  const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
  HoldFrozenAxesBefore();
  ApplyForces(dt);
  world.Step(dt, velocityIterations, positionIterations);
  HoldUnderDryFriction(dt);
  HoldFrozenAxesAfter();
  WriteBack();
  CollectTouching();
  DeliverEvents();
}

// ---- bodies --------------------------------------------------------------------------------------

void PhysicsWorld::Impl::AddBody(Rigidbody2D& rb) {
  if (!rb.body_) rb.body_ = std::make_unique<Rigidbody2D::Body>();
  if (rb.body_->body) return;
  const Transform& t = rb.transform();
  const Vector3 p = t.Position();
  b2BodyDef def;
  def.type = ToB2(rb.type_);
  def.position.Set(p.x, p.y);
  def.angle = t.Rotation() * Mathf::Deg2Rad;
  def.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
  def.angularVelocity = rb.angularVelocity_ * Mathf::Deg2Rad;
  def.gravityScale = rb.gravityScale_;
  def.linearDamping = rb.linearDamping_;
  def.angularDamping = rb.angularDamping_;
  def.fixedRotation = (rb.constraints_ & FreezeRotation) != 0;
  def.bullet = rb.continuous_;
  def.allowSleep = rb.type_ != RigidbodyType2D::Dynamic;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
  rb.body_->body = world.CreateBody(&def);
  rb.body_->syncedStamp = Transform::CurrentStamp();
  rb.transform().Watch();
  rb.body_->depth = Depth(t);
  rb.body_->writtenPosition = def.position;
  rb.body_->writtenAngle = def.angle;
  bodies.push_back(&rb);
  bodiesSorted = false;
  if (!(rb.force_ == Vector2{})) forcesPending = true;
  ReattachColliders(rb.gameObject());
  ApplyMass(rb);
}

// Needs an existing Box2D body. The velocities are saved in the component, and AddBody starts from
// them if the body is made again.
void PhysicsWorld::Impl::RemoveBody(Rigidbody2D& rb) {
  b2Body* body = rb.body_->body;
  rb.velocity_ = {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
  rb.angularVelocity_ = body->GetAngularVelocity() * Mathf::Rad2Deg;
  // Box2D destroys a body's joints along with it, which would leave the joint components with
  // dangling pointers; they are destroyed and cleared first.
  DestroyJointsOf(body);
  rb.body_->body = nullptr;  // colliders looking for a body skip this one from here on
  std::vector<Collider2D*> moving;
  // Loops over a copy, because RemoveCollider erases from `colliders`.
  const std::vector<Collider2D*> all = colliders;
  for (Collider2D* c : all) {
    if (c->fixture_->rigidbody != &rb) continue;
    // Still running (only the body went away): it moves to the next body up, or a static one.
    const bool stays = c->IsActiveAndEnabled();
    RemoveCollider(*c, /*keepContacts=*/stays);
    if (stays) moving.push_back(c);
  }
  // Destroyed only after the loop, because RemoveCollider still reaches this body through each
  // fixture's `body`. The running colliders are added again afterwards and find their new owner.
  world.DestroyBody(body);
  Erase(bodies, &rb);
  for (Collider2D* c : moving) AddCollider(*c);
}

void PhysicsWorld::Impl::ForgetBody(Rigidbody2D& rb) {
  ++bodyChanges;
  for (Joint2D* j : joints) {
    if (j->connectedBody != &rb) continue;
    if (j->impl_->joint) world.DestroyJoint(j->impl_->joint);
    j->impl_->joint = nullptr;
    j->impl_->lost = true;
  }
}

void PhysicsWorld::Impl::ApplyType(Rigidbody2D& rb) {
  ++bodyChanges;
  b2Body* body = rb.body_->body;
  stillMayHaveMoved = true;
  body->SetType(ToB2(rb.type_));
  body->SetSleepingAllowed(rb.type_ != RigidbodyType2D::Dynamic);
  body->SetAwake(true);
  ApplyMass(rb);
}

void PhysicsWorld::Impl::ApplyMass(Rigidbody2D& rb) {
  ++bodyChanges;
  b2Body* body = rb.body_->body;
  if (!body || body->GetType() != b2_dynamicBody) return;
  // Centre and inertia from the solid shapes, scaled to the mass the body was given.
  float shapeMass = 0.0f;
  b2Vec2 moment(0.0f, 0.0f);
  float inertia = 0.0f;
  for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor() || f->GetDensity() <= 0.0f) continue;
    b2MassData md;
    f->GetMassData(&md);
    shapeMass += md.mass;
    moment += md.mass * md.center;
    inertia += md.I;
  }
  b2MassData out;
  out.mass = rb.mass_;
  out.center.SetZero();
  out.I = 0.0f;
  if (shapeMass > 0.0f) {
    out.center = (1.0f / shapeMass) * moment;
    out.I = inertia * (rb.mass_ / shapeMass);
  }
  body->SetMassData(&out);
}

void PhysicsWorld::Impl::ReattachColliders(GameObject& root) {
  const std::vector<Collider2D*> all = colliders;
  for (Collider2D* c : all) {
    if (!c->transform().IsChildOf(root.transform())) continue;
    // Colliders that already hang on the right body are left alone. The others are rebuilt with
    // their contacts kept, so moving to another body does not by itself report a leave and an
    // enter.
    if (c->fixture_->rigidbody == NearestBody(c->transform())) continue;
    RemoveCollider(*c, /*keepContacts=*/true);
    AddCollider(*c);
  }
}

// ---- colliders -----------------------------------------------------------------------------------

void PhysicsWorld::Impl::AddCollider(Collider2D& c) {
  // The struct outlives the fixture: RemoveCollider resets its contents but keeps the allocation,
  // so adding the collider again reuses it.
  if (!c.fixture_) c.fixture_ = std::make_unique<Collider2D::Fixture>();
  if (c.fixture_->fixture) return;
  CreateFixture(c);
  colliders.push_back(&c);
}

void PhysicsWorld::Impl::CreateFixture(Collider2D& c) {
  Collider2D::Fixture& f = *c.fixture_;
  Rigidbody2D* rb = NearestBody(c.transform());
  f.rigidbody = rb;
  if (rb) {
    f.body = rb->body_->body;
  } else {
    const Vector3 p = c.transform().Position();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(p.x, p.y);
    def.angle = c.transform().Rotation() * Mathf::Deg2Rad;
    f.body = world.CreateBody(&def);
  }
  const ColliderShape shape(c, rb ? rb->transform() : c.transform());
  b2FixtureDef def;
  def.shape = &shape.Shape();
  def.density = c.density_;
  def.friction = c.friction_;
  def.restitution = c.bounciness_;
  def.isSensor = c.isTrigger_;
  def.filter = FilterOf(c);
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
  f.fixture = f.body->CreateFixture(&def);
  ++fixtureChanges;
  f.syncedStamp = Transform::CurrentStamp();
  c.transform().Watch();
  f.scale = c.transform().LossyScale();
  if (rb) ApplyMass(*rb);
}

void PhysicsWorld::Impl::RemoveCollider(Collider2D& c, bool keepContacts) {
  Collider2D::Fixture& f = *c.fixture_;
  // For a collider that really leaves, open trigger pairs get their leave event now and are then
  // forgotten, so CollectTouching does not report them a second time. Solid contacts end without
  // an event. On a rebuild the pairs stay and the next comparison decides.
  if (!keepContacts) {
    for (const PairSet* set : {&touching, &still})
      for (const Pair& p : set->Pairs())
        if ((p.a == &c || p.b == &c) && p.trigger) events.push_back({EventKind::TriggerExit, p.a, p.b});
    ForgetTouching(c);
  }
  // Read before `f` is reset below, as the mass update at the end still needs it.
  Rigidbody2D* rb = f.rigidbody;
  f.body->DestroyFixture(f.fixture);
  ++fixtureChanges;
  if (!rb) world.DestroyBody(f.body);
  f = Collider2D::Fixture{};
  Erase(colliders, &c);
  // During RemoveBody the rigidbody's `body` is already null, and there is no mass left to update.
  if (rb && rb->body_ && rb->body_->body) ApplyMass(*rb);
}

void PhysicsWorld::Impl::Purge(Collider2D& c) {
  // Events are blanked rather than erased, because DeliverEvents may be walking the list by index
  // at this moment. It skips blanked entries.
  for (Event& e : events)
    if (e.a == &c || e.b == &c) e.a = e.b = nullptr;
  ForgetTouching(c);
}

void PhysicsWorld::Impl::ForgetTouching(const Collider2D& c) {
  touching.Forget(c);
  still.Forget(c);
  ++touchingChanges;
}

// Sorts the keys and drops repeated pairs, keeping the one added first. Keys 7, 3, 7 sort to (3,
// index 1), (7, 0), (7, 2): the pair at index 2 goes and `keys_` becomes 3, 7. The remaining pairs
// keep the order in which they were added, which is also the order of the events made from them.
void PhysicsWorld::Impl::PairSet::Index() {
  scratch_.clear();
  for (std::size_t i = 0; i < pairs_.size(); ++i) scratch_.emplace_back(KeyOf(pairs_[i]), i);
  std::sort(scratch_.begin(), scratch_.end());
  keys_.clear();
  bool repeated = false;
  for (std::size_t i = 0; i < scratch_.size(); ++i) {
    if (i > 0 && scratch_[i].first == scratch_[i - 1].first) {
      pairs_[scratch_[i].second].a = nullptr;
      repeated = true;
      continue;
    }
    keys_.push_back(scratch_[i].first);
  }
  if (repeated) std::erase_if(pairs_, [](const Pair& p) { return p.a == nullptr; });
}

bool PhysicsWorld::Impl::PairSet::Forget(const Collider2D& c) {
  if (std::erase_if(pairs_, [&](const Pair& p) { return p.a == &c || p.b == &c; }) == 0) return false;
  // `keys_` must name exactly the pairs still held, so it is rebuilt. Index has already removed
  // repeats, so sorting is enough.
  keys_.clear();
  for (const Pair& p : pairs_) keys_.push_back(KeyOf(p));
  std::sort(keys_.begin(), keys_.end());
  return true;
}

// ---- joints and effectors ------------------------------------------------------------------------

void PhysicsWorld::Impl::AddJoint(Joint2D& j) {
  ++bodyChanges;
  if (!j.impl_) j.impl_ = std::make_unique<Joint2D::Impl>();
  j.impl_->spring = dynamic_cast<const SpringJoint2D*>(&j);
  if (std::find(joints.begin(), joints.end(), &j) == joints.end()) joints.push_back(&j);
}

void PhysicsWorld::Impl::RemoveJoint(Joint2D& j) {
  ++bodyChanges;
  if (j.impl_ && j.impl_->joint) {
    world.DestroyJoint(j.impl_->joint);
    j.impl_->joint = nullptr;
  }
  Erase(joints, &j);
}

void PhysicsWorld::Impl::DestroyJointsOf(b2Body* body) {
  ++bodyChanges;
  for (Joint2D* j : joints) {
    b2Joint* joint = j->impl_->joint;
    if (!joint || (joint->GetBodyA() != body && joint->GetBodyB() != body)) continue;
    world.DestroyJoint(joint);
    j->impl_->joint = nullptr;  // made again once both bodies are back
  }
}

// Finds the two bodies to link, with the ground standing in when no connected body is set. False
// means that one of them has no Box2D body at present or is gone for good; `a` may still be null
// then.
bool PhysicsWorld::Impl::JointBodies(Joint2D& j, b2Body*& a, b2Body*& b) const {
  if (j.impl_->lost) return false;
  // Components stay on their object for its whole life, so the body found once is the body.
  Rigidbody2D*& self = j.impl_->self;
  if (!self) self = j.gameObject().GetComponent<Rigidbody2D>();
  if (!self || !self->body_ || !self->body_->body) return false;
  a = self->body_->body;
  b = ground;
  if (Rigidbody2D* other = j.connectedBody) {
    if (!other->body_ || !other->body_->body) return false;
    b = other->body_->body;
  }
  return true;
}

// A joint between two bodies that are not dynamic does nothing but cost solver time (a resting rubber
// is all kinematic), so it exists only while one of its bodies is dynamic. Spring stiffness follows
// the bodies' masses, which change when a segment turns dynamic or gets a mass.
void PhysicsWorld::Impl::RefreshJoints() {
  // While no body came, went, changed type or mass and no shape changed, a joint refreshed before needs
  // looking at only when its own settings changed.
  const bool bodiesSame = refreshedBodyChanges == bodyChanges && refreshedFixtureChanges == fixtureChanges;
  if (bodiesSame && jointsSettled && JointSettingsSame()) return;
  refreshedBodyChanges = bodyChanges;
  refreshedFixtureChanges = fixtureChanges;
  for (Joint2D* j : joints) {
    Joint2D::Impl& impl = *j->impl_;
    const SpringJoint2D* spring = impl.spring;
    if (bodiesSame && impl.everRefreshed && impl.joint == impl.refreshed.joint &&
        impl.refreshedConnection == j->connectedBody &&
        (!spring ||
         (spring->frequency == impl.refreshed.frequency && spring->dampingRatio == impl.refreshed.dampingRatio)))
      continue;
    impl.refreshedConnection = j->connectedBody;
    b2Body* a = nullptr;
    b2Body* b = nullptr;
    const bool found = JointBodies(*j, a, b);
    const Joint2D::Impl::Inputs inputs{impl.joint,
                                       a,
                                       b,
                                       a ? a->GetType() : b2_staticBody,
                                       b ? b->GetType() : b2_staticBody,
                                       a ? a->GetMass() : 0.0f,
                                       b ? b->GetMass() : 0.0f,
                                       spring ? spring->frequency : 0.0f,
                                       spring ? spring->dampingRatio : 0.0f};
    if (found && impl.everRefreshed && inputs == impl.refreshed) continue;
    impl.refreshed = inputs;
    impl.everRefreshed = found;
    const bool linked = found && (a->GetType() == b2_dynamicBody || b->GetType() == b2_dynamicBody);
    b2Joint*& joint = impl.joint;
    if (!linked) {
      if (joint) world.DestroyJoint(joint);
      joint = nullptr;
      impl.refreshed.joint = nullptr;
      continue;
    }
    if (!joint && !CreateJoint(*j, a, b)) {
      impl.everRefreshed = false;
      continue;
    }
    impl.refreshed.joint = joint;
    if (!spring || spring->frequency <= 0.0f) continue;
    auto* distance = static_cast<b2DistanceJoint*>(joint);
    float stiffness = 0.0f;
    float damping = 0.0f;
    b2LinearStiffness(stiffness, damping, spring->frequency, spring->dampingRatio, a, b);
    distance->SetStiffness(stiffness);
    distance->SetDamping(damping);
  }
  jointWatch.clear();
  jointsSettled = true;
  for (const Joint2D* j : joints) {
    const Joint2D::Impl& impl = *j->impl_;
    jointsSettled = jointsSettled && impl.everRefreshed && impl.joint == impl.refreshed.joint;
    jointWatch.push_back(
        {j, impl.spring, impl.refreshedConnection, impl.refreshed.frequency, impl.refreshed.dampingRatio});
  }
}

bool PhysicsWorld::Impl::JointSettingsSame() const {
  for (const JointWatch& w : jointWatch) {
    if (w.joint->connectedBody != w.connection) return false;
    if (w.spring && (w.spring->frequency != w.frequency || w.spring->dampingRatio != w.dampingRatio)) return false;
  }
  return true;
}

bool PhysicsWorld::Impl::CreateJoint(Joint2D& j, b2Body* a, b2Body* b) {
  Rigidbody2D* self = RigidbodyOf(a);
  // Without a connected body the anchor is a world point, which is also a local point of the
  // ground.
  b2Vec2 anchorB(j.connectedAnchor.x, j.connectedAnchor.y);
  if (Rigidbody2D* other = j.connectedBody)
    anchorB = ToBodySpace(other->transform(), other->transform(), j.connectedAnchor);
  const b2Vec2 anchorA = ToBodySpace(self->transform(), self->transform(), j.anchor);
  if (const auto* hinge = dynamic_cast<const HingeJoint2D*>(&j)) {
    b2RevoluteJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = anchorA;
    def.localAnchorB = anchorB;
    // Makes the present relative rotation the zero of the hinge angle, so the limits count from
    // the pose at creation.
    def.referenceAngle = b->GetAngle() - a->GetAngle();
    def.enableLimit = hinge->useLimits;
    // Limits given the wrong way round are swapped: 30 and -10 become -10 to 30. Box2D requires
    // lower <= upper.
    def.lowerAngle = std::min(hinge->lowerAngle, hinge->upperAngle) * Mathf::Deg2Rad;
    def.upperAngle = std::max(hinge->lowerAngle, hinge->upperAngle) * Mathf::Deg2Rad;
    def.collideConnected = j.enableCollision;
    j.impl_->joint = world.CreateJoint(&def);
  } else if (const auto* spring = dynamic_cast<const SpringJoint2D*>(&j)) {
    b2DistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = anchorA;
    def.localAnchorB = anchorB;
    // Lengths are kept at or above Box2D's slop, so a distance of 0 does not give a joint of zero
    // length. The maximum is raised to the minimum if it is smaller: 2 and 1 give 2 and 2.
    def.length = std::max(spring->distance, b2_linearSlop);
    def.minLength = std::max(spring->minLength, b2_linearSlop);
    def.maxLength = std::max(spring->maxLength, def.minLength);
    if (spring->frequency <= 0.0f) def.minLength = def.maxLength = def.length;  // a rigid link
    def.collideConnected = j.enableCollision;
    j.impl_->joint = world.CreateJoint(&def);
  }
  // Still null when the joint is neither a hinge nor a spring, as no branch made one.
  return j.impl_->joint != nullptr;
}

void PhysicsWorld::Impl::AddEffector(BuoyancyEffector2D& e) {
  if (std::find(effectors.begin(), effectors.end(), &e) == effectors.end()) effectors.push_back(&e);
}

void PhysicsWorld::Impl::RemoveEffector(BuoyancyEffector2D& e) {
  Erase(effectors, &e);
  std::erase_if(fluids, [&](const Fluid& f) { return f.effector == &e; });
}

// ---- one step ------------------------------------------------------------------------------------

void PhysicsWorld::Impl::SyncFromTransforms() {
  // No transform at or above a body or a collider changed since the last sync (they are watched from
  // their creation on): nothing to look at.
  if (Transform::WatchedStamp() <= syncedStamp) return;
  for (Rigidbody2D* rb : bodies) {
    Rigidbody2D::Body& body = *rb->body_;
    if (!rb->transform().ChangedSince(body.syncedStamp)) continue;
    // Re-parented: write-back order, and whether another body moves it.
    if (Depth(rb->transform()) != body.depth || rb->transform().Parent() != body.parent) bodiesSorted = false;
    Teleport(body.body, rb->transform());
    // Only a body that is not dynamic takes part in the still pairs.
    if (body.body->GetType() != b2_dynamicBody) stillMayHaveMoved = true;
    body.writtenPosition = body.body->GetPosition();
    body.writtenAngle = body.body->GetAngle();
  }
  std::vector<Collider2D*> rebuild;
  for (Collider2D* c : colliders) {
    const Collider2D::Fixture& f = *c->fixture_;
    const Transform& t = c->transform();
    if (!t.ChangedSince(f.syncedStamp)) continue;
    // Moved under its body, re-parented to another body, or scaled: the shape is made anew.
    const bool moved = f.rigidbody && ChangedBelow(t, f.rigidbody->transform(), f.syncedStamp);
    if (moved || NearestBody(t) != f.rigidbody || !(t.LossyScale() == f.scale))
      rebuild.push_back(c);
    else if (!f.rigidbody) {
      Teleport(f.body, t);
      stillMayHaveMoved = true;
    }
  }
  for (Collider2D* c : rebuild) {
    RemoveCollider(*c, /*keepContacts=*/true);
    AddCollider(*c);
  }
  const std::uint64_t now = Transform::CurrentStamp();
  for (Rigidbody2D* rb : bodies) rb->body_->syncedStamp = now;
  for (Collider2D* c : colliders) c->fixture_->syncedStamp = now;
  syncedStamp = now;
}

// The bodies held on an axis, found again only when bodies come, go, or change type or constraints.
const std::vector<Rigidbody2D*>& PhysicsWorld::Impl::FrozenBodies() {
  if (frozenFound == bodyChanges) return frozen;
  frozenFound = bodyChanges;
  frozen.clear();
  for (Rigidbody2D* rb : bodies)
    if (rb->constraints_ & FreezePosition) frozen.push_back(rb);
  return frozen;
}

void PhysicsWorld::Impl::HoldFrozenAxesBefore() {
  for (Rigidbody2D* rb : FrozenBodies()) {
    b2Body* body = rb->body_->body;
    rb->body_->lockPosition = body->GetPosition();
    b2Vec2 v = body->GetLinearVelocity();
    if (rb->constraints_ & FreezePositionX) v.x = 0.0f;
    if (rb->constraints_ & FreezePositionY) v.y = 0.0f;
    body->SetLinearVelocity(v);
    if (body->GetType() == b2_kinematicBody) ++velocityChanges;
  }
}

void PhysicsWorld::Impl::HoldFrozenAxesAfter() {
  for (Rigidbody2D* rb : FrozenBodies()) {
    b2Body* body = rb->body_->body;
    b2Vec2 p = body->GetPosition();
    b2Vec2 v = body->GetLinearVelocity();
    if (rb->constraints_ & FreezePositionX) {
      p.x = rb->body_->lockPosition.x;
      v.x = 0.0f;
    }
    if (rb->constraints_ & FreezePositionY) {
      p.y = rb->body_->lockPosition.y;
      v.y = 0.0f;
    }
    body->SetTransform(p, body->GetAngle());
    body->SetLinearVelocity(v);
    if (body->GetType() != b2_dynamicBody) {
      stillMayHaveMoved = true;
      ++velocityChanges;
    }
  }
}

void PhysicsWorld::Impl::ApplyForces(float dt) {
  // A body's force and its damping touch different parts of it, so each is done for all bodies in turn.
  if (forcesPending) {
    forcesPending = false;
    for (Rigidbody2D* rb : bodies) {
      b2Body* body = rb->body_->body;
      if (body->GetType() == b2_dynamicBody && !(rb->force_ == Vector2{}))
        body->ApplyForceToCenter({rb->force_.x, rb->force_.y}, true);
      rb->force_ = {};
    }
  }
  if (dampedFound != std::pair{bodyChanges, dampingChanges}) {
    dampedFound = {bodyChanges, dampingChanges};
    damped.clear();
    for (Rigidbody2D* rb : bodies)
      if (rb->horizontalDamping_ > 0.0f && rb->body_->body->GetType() == b2_dynamicBody) damped.push_back(rb);
  }
  for (Rigidbody2D* rb : damped) {
    b2Body* body = rb->body_->body;
    b2Vec2 v = body->GetLinearVelocity();
    if (v.x != 0.0f) {
      v.x /= 1.0f + dt * rb->horizontalDamping_;
      body->SetLinearVelocity(v);
    }
  }
  underDryFriction.clear();
  for (BuoyancyEffector2D* e : effectors) ApplyBuoyancy(*e, dt);
}

// Dry friction holds what it could stop within a step: a body left slower than that comes to rest
// vertically, instead of creeping with the leftover of the other forces.
void PhysicsWorld::Impl::HoldUnderDryFriction(float dt) {
  for (auto [body, friction] : underDryFriction) {
    b2Vec2 v = body->GetLinearVelocity();
    // With a friction of 5 and dt 0.02 the limit is 0.1, so a body left moving at 0.06 stops and
    // one at 0.3 keeps its speed.
    if (v.y != 0.0f && std::fabs(v.y) < friction * dt) {
      v.y = 0.0f;
      body->SetLinearVelocity(v);
    }
  }
}

// Dynamic bodies touching a trigger on the effector's object (as of the last step), found again only
// when the touching pairs or the bodies changed.
const std::vector<b2Body*>& PhysicsWorld::Impl::BodiesIn(const BuoyancyEffector2D& e) {
  auto cached = std::find_if(fluids.begin(), fluids.end(), [&](const Fluid& f) { return f.effector == &e; });
  if (cached == fluids.end()) cached = fluids.insert(fluids.end(), Fluid{&e});
  if (cached->touchingChanges == touchingChanges && cached->bodyChanges == bodyChanges &&
      cached->fixtureChanges == fixtureChanges && cached->affectedTag == e.affectedTag)
    return cached->bodies;
  cached->touchingChanges = touchingChanges;
  cached->bodyChanges = bodyChanges;
  cached->fixtureChanges = fixtureChanges;
  cached->affectedTag = e.affectedTag;
  std::vector<b2Body*>& inside = cached->bodies;
  inside.clear();
  // Still pairs too: a body may have turned dynamic since the last step.
  for (const PairSet* set : {&touching, &still})
    for (const Pair& p : set->Pairs()) {
      if (!p.trigger) continue;
      Collider2D* other = nullptr;
      if (&p.a->gameObject() == &e.gameObject() && p.a->IsTrigger()) other = p.b;
      if (&p.b->gameObject() == &e.gameObject() && p.b->IsTrigger()) other = p.a;
      if (!other || !other->fixture_ || !other->fixture_->fixture) continue;
      b2Body* body = other->fixture_->body;
      if (body->GetType() != b2_dynamicBody) continue;
      if (!e.affectedTag.empty() && !RigidbodyOf(body)->gameObject().CompareTag(e.affectedTag)) continue;
      if (std::find(inside.begin(), inside.end(), body) == inside.end()) inside.push_back(body);
    }
  return inside;
}

void PhysicsWorld::Impl::ApplyBuoyancy(BuoyancyEffector2D& e, float dt) {
  const std::vector<b2Body*>& inside = BodiesIn(e);
  const float surfaceY = e.SurfaceY();
  const b2Vec2 gravity = world.GetGravity();
  for (b2Body* body : inside) {
    float area = 0.0f;
    float total = 0.0f;
    b2Vec2 moment(0.0f, 0.0f);
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      if (f->IsSensor()) continue;
      const SubmergedPart part = SubmergedPartOf(*f, surfaceY);
      area += part.area;
      total += part.totalArea;
      moment += part.area * part.centroid;
    }
    if (area <= 0.0f || total <= 0.0f) continue;
    body->ApplyForce(-(e.density * area * body->GetGravityScale()) * gravity, (1.0f / area) * moment, true);
    const float fraction = std::min(area / total, 1.0f);
    const float mass = body->GetMass();
    const b2Vec2 v = body->GetLinearVelocity();
    const float k = std::min(e.linearDrag * fraction, 1.0f / dt);
    b2Vec2 drag = -(k * mass) * v;
    if (e.dragOnlyWhenSinking && v.y >= 0.0f) drag.y = 0.0f;
    if (e.dryDrag > 0.0f && std::fabs(v.y) < e.dryDragBelowSpeed) {
      const float slow = std::min(e.dryDrag, std::fabs(v.y) / dt);
      drag.y -= std::copysign(slow * mass, v.y);
      underDryFriction.push_back({body, e.dryDrag});
    }
    body->ApplyForceToCenter(drag, true);
    b2MassData md;
    body->GetMassData(&md);
    const float inertia = md.I - md.mass * b2Dot(md.center, md.center);
    const float ka = std::min(e.angularDrag * fraction, 1.0f / dt);
    body->ApplyTorque(-ka * inertia * body->GetAngularVelocity(), true);
  }
}

void PhysicsWorld::Impl::WriteBack() {
  if (!bodiesSorted) {
    for (Rigidbody2D* rb : bodies) {
      rb->body_->depth = Depth(rb->transform());
      const Transform* parent = rb->transform().Parent();
      rb->body_->parent = parent;
      rb->body_->underBody = parent && parent->gameObject().GetComponentInParent<Rigidbody2D>();
    }
    std::stable_sort(bodies.begin(), bodies.end(),
                     [](const Rigidbody2D* x, const Rigidbody2D* y) { return x->body_->depth < y->body_->depth; });
    bodiesSorted = true;
    ++sorts;
  }
  // Only these can have moved in the step: dynamic bodies, kinematic ones while one is under way, and
  // bodies under another body (teleports were written when they were synced).
  const bool kinematicMoves = KinematicUnderWay();
  if (moversFound != std::tuple{bodyChanges, sorts, kinematicMoves}) {
    moversFound = {bodyChanges, sorts, kinematicMoves};
    parentFrames.clear();
    movers.clear();
    for (Rigidbody2D* rb : bodies) {
      const b2BodyType type = rb->body_->body->GetType();
      if (type == b2_dynamicBody || rb->body_->underBody || (type == b2_kinematicBody && kinematicMoves))
        movers.push_back(rb);
    }
  }
  // The world shifts at every landing: frames whose chain moved are found anew.
  if (std::any_of(parentFrames.begin(), parentFrames.end(),
                  [&](const ParentFrame& f) { return f.parent->ChangedSince(parentFramesStamp); }))
    parentFrames.clear();
  if (parentFrames.empty()) {
    parentOffsets.clear();
    parentFramesStamp = Transform::CurrentStamp();
  }
  for (Rigidbody2D* rb : movers) {
    Rigidbody2D::Body& state = *rb->body_;
    const b2Body* body = state.body;
    if (body->GetType() == b2_staticBody) continue;
    const b2Vec2 p = body->GetPosition();
    // A body that did not move (a resting segment) keeps its transform as it is.
    if (!state.underBody && p == state.writtenPosition && body->GetAngle() == state.writtenAngle) continue;
    state.writtenPosition = p;
    state.writtenAngle = body->GetAngle();
    Transform& t = rb->transform();
    const float degrees = body->GetAngle() * Mathf::Rad2Deg;
    const Transform* parent = t.Parent();
    Vector3 local{p.x, p.y, t.LocalPosition().z};
    float rotation = degrees;
    const ParentFrame* frame = parent && !state.underBody ? &FrameOf(*parent) : nullptr;
    if (frame && frame->kept) {
      if (frame->plain) {
        float x = p.x, y = p.y;
        for (std::size_t i = frame->first; i < frame->first + frame->count; ++i) {
          x = x - parentOffsets[i].x;
          y = y - parentOffsets[i].y;
        }
        local = {x, y, t.LocalPosition().z};
      } else {
        const Vector3 inParent = parent->InverseTransformPoint({p.x, p.y, 0.0f});
        local = {inParent.x, inParent.y, t.LocalPosition().z};
      }
      rotation = degrees - frame->rotation;
    } else if (parent) {
      // The plane's coordinates do not depend on the depth (rotations are about z), which stays local.
      const Vector3 inParent = parent->InverseTransformPoint({p.x, p.y, 0.0f});
      local = {inParent.x, inParent.y, t.LocalPosition().z};
      rotation = degrees - parent->Rotation();
    }
    t.SetLocalPoseSilently(local, rotation);
  }
}

const PhysicsWorld::Impl::ParentFrame& PhysicsWorld::Impl::FrameOf(const Transform& parent) {
  for (const ParentFrame& f : parentFrames)
    if (f.parent == &parent) return f;
  ParentFrame f;
  f.parent = &parent;
  f.kept = !parent.gameObject().GetComponentInParent<Rigidbody2D>();
  f.rotation = parent.Rotation();
  f.plain = true;
  f.first = parentOffsets.size();
  for (const Transform* at = &parent; at; at = at->Parent()) {
    const Vector3 scale = at->LocalScale();
    if (at->LocalRotation() != 0.0f || scale.x != 1.0f || scale.y != 1.0f) f.plain = false;
    parentOffsets.push_back({at->LocalPosition().x, at->LocalPosition().y});
  }
  f.count = parentOffsets.size() - f.first;
  std::reverse(parentOffsets.begin() + static_cast<std::ptrdiff_t>(f.first), parentOffsets.end());
  parentFrames.push_back(f);
  return parentFrames.back();
}

// ---- contacts ------------------------------------------------------------------------------------

void PhysicsWorld::Impl::CollectTouching() {
  // Still pairs not queried again are the same pairs as before: no enter or leave among them.
  const bool requeried = CollectKinematicTriggers();
  // No contact began or ended and no shape came or went: the touching pairs are those of the last step,
  // in the same order, and nothing entered or left.
  if (!touches.changed && collectedFixtureChanges == fixtureChanges && !requeried) return;
  touches.changed = false;
  collectedFixtureChanges = fixtureChanges;
  nextTouching.Clear();
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    nextTouching.Add({ColliderOf(fa), ColliderOf(fb), fa->IsSensor() || fb->IsSensor()});
  }
  nextTouching.Index();
  const PairSet& stillNow = requeried ? nextStill : still;
  auto before = [&](const Pair& p) { return touching.Contains(p) || still.Contains(p); };
  auto after = [&](const Pair& p) { return nextTouching.Contains(p) || stillNow.Contains(p); };
  // Trigger enters, then trigger leaves, then collision enters.
  for (const Pair& p : nextTouching.Pairs())
    if (p.trigger && !before(p)) events.push_back({EventKind::TriggerEnter, p.a, p.b});
  if (requeried)
    for (const Pair& p : nextStill.Pairs())
      if (!before(p)) events.push_back({EventKind::TriggerEnter, p.a, p.b});
  for (const Pair& p : touching.Pairs())
    if (p.trigger && !after(p)) events.push_back({EventKind::TriggerExit, p.a, p.b});
  if (requeried)
    for (const Pair& p : still.Pairs())
      if (!after(p)) events.push_back({EventKind::TriggerExit, p.a, p.b});
  for (const Pair& p : nextTouching.Pairs())
    if (!p.trigger && !before(p)) events.push_back({EventKind::CollisionEnter, p.a, p.b});
  touching.Swap(nextTouching);
  if (requeried) still.Swap(nextStill);
  ++touchingChanges;
}

bool PhysicsWorld::Impl::KinematicUnderWay() {
  // Kinematic bodies change speed only when told to, or when bodies come, go or change type.
  if (kinematicChecked == std::pair{bodyChanges, velocityChanges}) return kinematicUnderWay;
  kinematicChecked = {bodyChanges, velocityChanges};
  return kinematicUnderWay = std::any_of(bodies.begin(), bodies.end(), [](const Rigidbody2D* rb) {
           const b2Body* b = rb->body_->body;
           return b->GetType() == b2_kinematicBody &&
                  (!(b->GetLinearVelocity() == b2Vec2_zero) || b->GetAngularVelocity() != 0.0f);
         });
}

// Whether a body that is not dynamic moved, appeared, left or changed type since the last call.
bool PhysicsWorld::Impl::StillBodiesChanged() {
  // Compares the bodies with a snapshot, by position in Box2D's body list. A body added or removed
  // in the middle shifts the later entries, which also counts as a change. The loop does not stop
  // at the first difference, as the snapshot must be brought fully up to date.
  bool changed = false;
  std::size_t i = 0;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    // Bodies without fixtures, such as the ground, cannot overlap anything.
    if (b->GetType() == b2_dynamicBody || !b->GetFixtureList()) continue;
    const StillPose now{b, b->GetType(), b->GetTransform()};
    if (i < stillPoses.size()) {
      const StillPose& was = stillPoses[i];
      if (was.body != now.body || was.type != now.type || !(was.pose.p == now.pose.p) || was.pose.q.s != now.pose.q.s ||
          was.pose.q.c != now.pose.q.c) {
        changed = true;
        stillPoses[i] = now;
      }
    } else {
      changed = true;
      stillPoses.push_back(now);
    }
    ++i;
  }
  // Fewer bodies than before: the ones that dropped off the end were not compared in the loop.
  if (i != stillPoses.size()) changed = true;
  stillPoses.resize(i);
  return changed;
}

// Box2D leaves these pairs out, so they are queried here; they can only change when a static or
// kinematic body moves or a fixture comes or goes, and are kept from the last query otherwise.
bool PhysicsWorld::Impl::CollectKinematicTriggers() {
  // The poses are compared only when something may have moved one: a teleport, a change of type or of
  // the shapes, or a kinematic body under way.
  const bool mayHaveMoved = stillMayHaveMoved || queriedFixtureChanges != fixtureChanges || KinematicUnderWay();
  stillMayHaveMoved = false;
  const bool stillMoved = mayHaveMoved && StillBodiesChanged();
  if (!stillMoved && queriedFixtureChanges == fixtureChanges) return false;
  queriedFixtureChanges = fixtureChanges;
  nextStill.Clear();
  const bool anyKinematic =
      std::any_of(stillPoses.begin(), stillPoses.end(), [](const StillPose& s) { return s.type == b2_kinematicBody; });
  std::vector<b2Fixture*> found;
  for (Collider2D* c : anyKinematic ? colliders : std::vector<Collider2D*>{}) {
    b2Fixture* f = c->fixture_->fixture;
    if (!f->IsSensor() || f->GetBody()->GetType() == b2_dynamicBody) continue;
    found.clear();
    KinematicOverlapQuery query(f, found);
    world.QueryAABB(&query, f->GetAABB(0));
    for (b2Fixture* other : found) nextStill.Add({c, ColliderOf(other), true});
  }
  nextStill.Index();
  return true;
}

void PhysicsWorld::Impl::DeliverEvents() {
  // Index loop: callbacks may disable colliders, which queues more leaves for this same pass.
  for (std::size_t i = 0; i < events.size(); ++i) {
    // Taken as a copy, because a callback may queue more events and make the vector move its
    // storage.
    const Event e = events[i];
    // Blanked by Purge when one of its colliders was dropped.
    if (!e.a || !e.b) continue;
    DeliverTo(*e.a, *e.b, e.kind);
    DeliverTo(*e.b, *e.a, e.kind);
  }
  events.clear();
}

void PhysicsWorld::Impl::DeliverTo(Collider2D& self, Collider2D& other, EventKind kind) {
  auto call = [&](GameObject& go) {
    if (go.IsDestroyed()) return;
    const auto& components = go.Components();
    // Goes by index and reads the size each time, so a callback that adds a component to this
    // object does not break the loop.
    for (std::size_t i = 0; i < components.size(); ++i) {
      Component& c = *components[i];
      switch (kind) {
        case EventKind::TriggerEnter:
          c.OnTriggerEnter2D(other);
          break;
        case EventKind::TriggerExit:
          c.OnTriggerExit2D(other);
          break;
        case EventKind::CollisionEnter:
          c.OnCollisionEnter2D(other);
          break;
      }
    }
  };
  call(self.gameObject());
  // The rigidbody's object is told as well when the collider sits on a child; the comparison keeps
  // a shared object from being called twice.
  if (Rigidbody2D* rb = self.AttachedRigidbody(); rb && &rb->gameObject() != &self.gameObject()) call(rb->gameObject());
}

}  // namespace engine

// Box2D times each phase of a step for b2World::GetProfile with a clock read at every phase of every
// island, some 80 reads a step and about a sixth of a headless run's time. Nothing here reads the profile, so the
// timer Box2D calls is this one, which reads no clock: its definitions take the place of the shared
// library's (its calls to them go through the program's symbol table). A Box2D linked with its calls
// bound inside the library (-Bsymbolic-functions, as some distributions build) keeps its own timer: the
// same steps, only slower, so nothing depends on which one runs. The browser build links Box2D
// statically and its own timer reads no clock there.
#if !defined(__EMSCRIPTEN__)
b2Timer::b2Timer() = default;

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif
