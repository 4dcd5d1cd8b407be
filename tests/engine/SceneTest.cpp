/*
 * Builds small scenes in code and checks how an Engine and its Scene look up objects and
 * components, combine transforms, run component hooks and keep registry lists. The loop tests
 * register a builder under a name, load it, then call Frame() by hand, so the test decides how
 * much time passes. Probe components record their calls in counters or in a vector owned by the
 * test. That vector is declared before the Engine, so it outlives the components that point at it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/loop/Engine.h"

using engine::Engine;
using engine::GameObject;
using engine::Scene;
using engine::Vector3;

namespace {

struct Marker : engine::Component {
  int value = 0;
  explicit Marker(int v = 0) : value(v) {}
};

struct FirstSystem : engine::Subsystem {};
struct SecondSystem : engine::Subsystem {};
struct NeverAdded : engine::Subsystem {};

// Each engine finds its own subsystems by their exact type, and nothing for a type it was not given.
TEST(EngineSubsystems, EachEngineFindsOnlyItsOwn) {
  Engine one;
  Engine two;
  // The additions are crossed, SecondSystem to one engine before FirstSystem to the other, so a
  // lookup by position or through state shared between engines would return a wrong pointer below.
  SecondSystem& second = two.AddSubsystem<SecondSystem>();
  FirstSystem& first = one.AddSubsystem<FirstSystem>();
  EXPECT_EQ(one.GetSubsystem<FirstSystem>(), &first);
  EXPECT_EQ(two.GetSubsystem<SecondSystem>(), &second);
  EXPECT_EQ(one.GetSubsystem<SecondSystem>(), nullptr);
  EXPECT_EQ(two.GetSubsystem<FirstSystem>(), nullptr);
  EXPECT_EQ(one.GetSubsystem<NeverAdded>(), nullptr);
  // Asking for the base class gives null although this engine holds a SecondSystem derived from
  // it: the match is on the exact type, with no search for derived ones.
  EXPECT_EQ(two.GetSubsystem<engine::Subsystem>(), nullptr);
}

TEST(SceneLookup, SkipsInactiveObjectsAndThoseUnderInactiveParents) {
  Engine engine;
  Scene& scene = engine.scene();
  GameObject& parent = scene.CreateObject("Parent");
  GameObject& child = scene.CreateObject("Child", &parent.transform());
  child.SetTag("T");
  GameObject& hidden = scene.CreateObject("Hidden");
  hidden.SetTag("T");
  hidden.AddComponent<Marker>(1);
  child.AddComponent<Marker>(2);
  hidden.SetActive(false);

  EXPECT_EQ(scene.Find("Child"), &child);
  EXPECT_EQ(scene.Find("Hidden"), nullptr);
  EXPECT_EQ(scene.FindGameObjectsWithTag("T").size(), 1u);
  EXPECT_EQ(scene.FindObjectOfType<Marker>()->value, 2);

  // Deactivating a parent leaves the child's own flag set; it is the combined state along the
  // chain of parents that turns false, and the scene-wide lookups go by that one.
  parent.SetActive(false);
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_EQ(scene.Find("Child"), nullptr);
  EXPECT_EQ(scene.FindWithTag("T"), nullptr);
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), nullptr);
  // Direct-child and path lookups see inactive objects: pages are found while hidden.
  EXPECT_EQ(parent.transform().Find("Child"), &child.transform());
  EXPECT_EQ(scene.FindPath("Parent/Child"), &child);
}

TEST(SceneLookup, ReturnsTheFirstInCreationOrder) {
  Engine engine;
  Scene& scene = engine.scene();
  GameObject& late = scene.CreateObject("Root");
  // The nested object is created before the root-level one of the same name, so a search that
  // visited all root objects first would return the wrong one.
  GameObject& first = scene.CreateObject("Same", &late.transform());
  GameObject& second = scene.CreateObject("Same");
  first.SetTag("Tag");
  second.SetTag("Tag");
  EXPECT_EQ(scene.Find("Same"), &first);
  EXPECT_EQ(scene.FindWithTag("Tag"), &first);
  ASSERT_EQ(scene.FindGameObjectsWithTag("Tag").size(), 2u);
  EXPECT_EQ(scene.FindGameObjectsWithTag("Tag")[1], &second);
}

TEST(SceneLookup, ComponentsInChildrenIncludeTheObjectAndRespectActivity) {
  Engine engine;
  Scene& scene = engine.scene();
  GameObject& root = scene.CreateObject("Root");
  GameObject& a = scene.CreateObject("A", &root.transform());
  GameObject& b = scene.CreateObject("B", &a.transform());
  root.AddComponent<Marker>(0);
  b.AddComponent<Marker>(2);
  // Switching A off also takes B out of the active hierarchy. The plain search from Root then
  // finds Root's own marker alone, while passing true counts B's as well.
  a.SetActive(false);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
  EXPECT_EQ(a.GetComponentInChildren<Marker>(true)->value, 2);
}

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformPose, RoundTripsUnderRotatedAndScaledParents) {
  Engine engine;
  Scene& scene = engine.scene();
  GameObject& grand = scene.CreateObject("Grand");
  GameObject& parent = scene.CreateObject("Parent", &grand.transform());
  GameObject& child = scene.CreateObject("Child", &parent.transform());
  grand.transform().SetLocalPosition({1, 2, 0});
  grand.transform().SetLocalRotation(30);
  parent.transform().SetLocalPosition({3, 0, 1});
  parent.transform().SetLocalScale({2, 0.5f, 1});
  parent.transform().SetLocalRotation(60);
  child.transform().SetLocalPosition({1, 1, 0});

  // The parent rotates 90 degrees in all: its local x axis is world y.
  const float c30 = std::cos(30 * engine::Mathf::Deg2Rad), s30 = std::sin(30 * engine::Mathf::Deg2Rad);
  // Parent's local offset (3, 0) turned by Grand's 30 degrees, plus Grand's position (1, 2), is
  // about (3.6, 3.5). Parent's own scale and rotation have no part in where it stands.
  const Vector3 parentWorld{1 + 3 * c30, 2 + 3 * s30, 1};
  ExpectNear(parent.transform().Position(), parentWorld);
  // Child's (1, 1) is first scaled by (2, 0.5) to (2, 0.5), then turned 90 degrees to (-0.5, 2);
  // the other order would give a different offset.
  ExpectNear(child.transform().Position(), parentWorld + Vector3{-0.5f, 2.0f, 0.0f});
  EXPECT_NEAR(child.transform().Rotation(), 90.0f, 1e-4f);

  const Vector3 target{-4.25f, 7.5f, 3.0f};
  child.transform().SetPosition(target);
  ExpectNear(child.transform().Position(), target);
  child.transform().SetRotation(10);
  // World 10 under a parent at world 90 is local 10 - 90 = -80; the angle is read back as -80, not
  // wrapped to 280.
  EXPECT_NEAR(child.transform().LocalRotation(), -80.0f, 1e-4f);

  // Re-parenting keeps the world pose.
  child.transform().SetParent(nullptr);
  ExpectNear(child.transform().LocalPosition(), target);
  // Translate moves in world space whatever the parent.
  parent.transform().Translate({1, 0, 0});
  ExpectNear(parent.transform().Position(), parentWorld + Vector3{1, 0, 0});
  // A parent flattened to nothing along an axis maps every point to 0 on it, and no further.
  parent.transform().SetLocalScale({0, 0.5f, 1});
  // Undoing the scale means dividing by it, and x is now 0. The result must be 0 on that axis and
  // finite on the others, so that no infinity or NaN spreads.
  const Vector3 flat = parent.transform().InverseTransformPoint(target);
  EXPECT_EQ(flat.x, 0.0f);
  EXPECT_TRUE(std::isfinite(flat.y) && std::isfinite(flat.z));
}

struct Hooks : engine::Component {
  // Not owned: the vector belongs to the test and must live as long as the component, whose hooks
  // may still run when the engine is destroyed.
  std::vector<std::string>* log;
  explicit Hooks(std::vector<std::string>* l) : log(l) {}
  void OnCreate() override { log->push_back("create"); }
  void Start() override { log->push_back("start"); }
  void OnEnable() override { log->push_back("enable"); }
  void OnDisable() override { log->push_back("disable"); }
  void OnDestroy() override { log->push_back("destroy"); }
  void FixedUpdate() override { ++fixed; }
  void Update() override { ++updates; }
  int fixed = 0;
  int updates = 0;
};

TEST(EngineLoop, FiftyFixedStepsPerScaledSecondAtAnyTimeScale) {
  for (float scale : {1.0f, 0.5f, 1.2f}) {
    std::vector<std::string> log;
    Engine engine;
    Hooks* hooks = nullptr;
    engine.RegisterScene("S", [&](Scene& s) { hooks = &s.CreateObject("H").AddComponent<Hooks>(&log); });
    engine.LoadScene("S");
    engine.time().timeScale = scale;
    // One scaled second needs 60 / scale frames: 60 at 1, 120 at 0.5 and 50 at 1.2. Each run
    // should therefore hold about 50 fixed steps of 0.02 s; the tolerance of 1 allows for a step
    // that rounding moves across the end.
    const int frames = static_cast<int>(std::lround(60.0 / scale));
    for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60.0f);
    EXPECT_NEAR(hooks->fixed, 50, 1) << "scale " << scale;
    EXPECT_EQ(hooks->updates, frames);
  }
}

TEST(EngineLoop, HooksRunInLifecycleOrderAndFollowActivity) {
  std::vector<std::string> log;
  Engine engine;
  GameObject* obj = nullptr;
  engine.RegisterScene("S", [&](Scene& s) {
    obj = &s.CreateObject("H");
    obj->AddComponent<Hooks>(&log);
    EXPECT_TRUE(log.empty()) << "no hooks while the scene is being built";
  });
  engine.LoadScene("S");
  // Start has already run by the end of LoadScene, without a Frame.
  EXPECT_EQ(log, (std::vector<std::string>{"create", "enable", "start"}));
  obj->SetActive(false);
  obj->SetActive(true);
  engine.scene().Destroy(*obj);
  // Re-activation adds enable but no second start, and Destroy runs disable before destroy at
  // once, with no frame in between.
  EXPECT_EQ(log, (std::vector<std::string>{"create", "enable", "start", "disable", "enable", "disable", "destroy"}));
}

// Logs its name on every Update and runs `then` after it.
struct Recorder : engine::Component {
  std::vector<std::string>* log;
  std::string name;
  std::function<void()> then;
  Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void Update() override {
    log->push_back(name);
    if (then) then();
  }
};

TEST(EngineLoop, UpdatesFollowCreationOrderAndSeeChangesMadeDuringThePass) {
  std::vector<std::string> log;
  Engine engine;
  engine.RegisterScene("S", [&](Scene& s) {
    s.CreateObject("A").AddComponent<Recorder>(&log, "a");
    GameObject& b = s.CreateObject("B");
    b.AddComponent<Recorder>(&log, "b1");
    b.AddComponent<Recorder>(&log, "b2");
    s.CreateObject("C").AddComponent<Recorder>(&log, "c");
    s.CreateObject("D").AddComponent<Recorder>(&log, "d");
    s.CreateObject("Kept").AddComponent<Recorder>(&log, "kept");
  });
  engine.LoadScene("S");
  Scene& scene = engine.scene();
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b1", "b2", "c", "d", "kept"}));

  auto* b2 = scene.Find("B")->Components()[1].get();
  b2->SetEnabled(false);
  // Added later to the first object: it runs in that object's place, from the next frame on.
  scene.Find("A")->AddComponent<Recorder>(&log, "a2");
  auto* a = scene.Find("A")->GetComponent<Recorder>();
  a->then = [&] {
    b2->SetEnabled(true);                                       // after the current one: runs in this pass
    scene.Find("C")->SetActive(false);                          // before its turn: skipped
    scene.Destroy(*scene.Find("D"));                            // destroyed: skipped
    scene.CreateObject("E").AddComponent<Recorder>(&log, "e");  // not started yet: next frame
    // Clearing the callback keeps the next frame from looking up C and D again, which Find no
    // longer returns. It destroys the lambda being run along with its captures, so it must stay
    // the last statement.
    a->then = nullptr;
  };
  log.clear();
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a2", "b1", "b2", "kept"}));
  log.clear();
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a2", "b1", "b2", "kept", "e"}));

  // A survivor of a reload goes on after the new scene's objects are built, in the order handed over.
  scene.Find("Kept")->DontDestroyOnLoad();
  engine.LoadScene("S");
  log.clear();
  engine.Frame(1.0f / 60.0f);
  // The builder makes a Kept of its own, so the name shows twice: the survivor first, the new one
  // last. The changes made to the old A and B, and the added E, went with the old scene.
  EXPECT_EQ(log, (std::vector<std::string>{"kept", "a", "b1", "b2", "c", "d", "kept"}));
}

TEST(EngineLoop, StartRunsOnceBeforeTheFirstFrameAComponentRunsIn) {
  std::vector<std::string> log;
  Engine engine;
  engine.RegisterScene("S", [](Scene&) {});
  engine.LoadScene("S");
  GameObject& late = engine.scene().CreateObject("Late");
  // The scene is already running, so create and enable are called by AddComponent itself;
  // disabling before the first frame then holds back start.
  Hooks& hooks = late.AddComponent<Hooks>(&log);
  hooks.SetEnabled(false);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"create", "enable", "disable"})) << "not started while disabled";
  EXPECT_EQ(hooks.updates, 0);
  hooks.SetEnabled(true);
  engine.Frame(1.0f / 60.0f);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"create", "enable", "disable", "enable", "start"}));
  EXPECT_EQ(hooks.updates, 2);
}

}  // namespace

namespace {

// A kind the scene keeps a list of, and one derived from it.
struct Listed : engine::Component {
  using RegistryKind = Listed;
  int value;
  explicit Listed(int v) : value(v) {}
};
// It inherits the RegistryKind alias, which still names Listed, so its instances go into Listed's
// list and not one of their own.
struct ListedToo : Listed {
  using Listed::Listed;
};

std::vector<int> ListedValues(const Scene& scene) {
  std::vector<int> values;
  for (engine::Component* c : scene.Registered<Listed>()) values.push_back(static_cast<Listed*>(c)->value);
  return values;
}

// What survives a load (an object and its subtree) is listed in the new scene once, handed over ahead of
// what the new scene builds; what did not survive is gone from the lists.
TEST(SceneRegistry, SurvivorsStayListedOnceAcrossLoadsAndTheRestAreTheNewScenes) {
  Engine engine;
  int builds = 0;
  // Counting the builds gives each load's own object a new value, 1, 2, then 3, so the lists show
  // which load made it.
  engine.RegisterScene("S", [&](Scene& s) { s.CreateObject("Own").AddComponent<Listed>(++builds); });
  engine.LoadScene("S");
  GameObject& kept = engine.scene().CreateObject("Kept");
  kept.AddComponent<ListedToo>(100);
  engine.scene().CreateObject("Child", &kept.transform()).AddComponent<Listed>(101);
  engine.scene().CreateObject("Dropped").AddComponent<Listed>(-1);
  kept.DontDestroyOnLoad();
  EXPECT_EQ(ListedValues(engine.scene()), (std::vector<int>{1, 100, 101, -1}));
  engine.LoadScene("S");
  EXPECT_EQ(ListedValues(engine.scene()), (std::vector<int>{100, 101, 2}));
  engine.LoadScene("S");
  EXPECT_EQ(ListedValues(engine.scene()), (std::vector<int>{100, 101, 3}));
  engine.scene().Destroy(kept);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(ListedValues(engine.scene()), (std::vector<int>{3}));
}

}  // namespace
