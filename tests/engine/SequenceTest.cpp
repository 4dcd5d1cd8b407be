/*
 * Checks sequences written as coroutines on a component, along with delayed calls and scene loads
 * requested during a frame. A sequence runs up to its first wait when started, and later frames
 * resume it once enough scaled time has passed. The tests read its progress from a stage number
 * and count the frames it took. A sequence lasts as long as the component that started it, so
 * destroying the owner ends it, while keeping the owner through a reload lets it go on.
 */
#include <gtest/gtest.h>

#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"

using engine::Coroutine;
using engine::Engine;
using engine::GameObject;
using engine::Scene;

namespace {

// The stage shows how far the sequence got: 1 before the timed wait, 2 after it, 3 one frame
// later. The coroutine writes to this component, so it must not be resumed once its owner is gone.
struct Waiter : engine::Component {
  int stage = 0;
  Coroutine WaitThenMark(float seconds) {
    stage = 1;
    co_await engine::Wait{seconds};
    stage = 2;
    co_await engine::NextFrame{};
    stage = 3;
  }
};

// The counts are static because a reload replaces the instances. They add up over the whole
// process, so a test resets them before use.
struct Survivor : engine::Component {
  static inline int created = 0;
  static inline int started = 0;
  void OnCreate() override { ++created; }
  void Start() override { ++started; }
};

// The builder writes to a local of this function, so the scene must not be loaded again after it
// returns. The reference holds until the object is destroyed.
Waiter& LoadWaiter(Engine& engine) {
  Waiter* w = nullptr;
  engine.RegisterScene("S", [&](Scene& s) { w = &s.CreateObject("W").AddComponent<Waiter>(); });
  engine.LoadScene("S");
  return *w;
}

// Frames of 1/60 s until the sequence passes its wait.
int FramesUntilResumed(Engine& engine, Waiter& w, int limit) {
  // Counts from 1, so the result is the number of frames run. It is -1 if the limit passes first.
  for (int frame = 1; frame <= limit; ++frame) {
    engine.Frame(1.0f / 60.0f);
    if (w.stage >= 2) return frame;
  }
  return -1;
}

TEST(TimedSequence, RunsAtOnceUpToItsFirstWait) {
  Engine engine;
  Waiter& w = LoadWaiter(engine);
  w.StartCoroutine(w.WaitThenMark(1.0f));
  EXPECT_EQ(w.stage, 1);
}

TEST(TimedSequence, WaitsScaledTime) {
  struct Case {
    float scale;
    int frames;  // 1 s of scaled time at 60 frames a second
  };
  for (Case c : {Case{1.0f, 60}, Case{2.0f, 30}, Case{0.5f, 120}, Case{1.2f, 50}}) {
    Engine engine;
    Waiter& w = LoadWaiter(engine);
    engine::Time::SetTimeScale(c.scale);
    w.StartCoroutine(w.WaitThenMark(1.0f));
    // The count must match exactly, so a wait that ran one frame over through float rounding would
    // fail. At scale 1.2, 60 / 1.2 gives 50 frames.
    EXPECT_EQ(FramesUntilResumed(engine, w, 500), c.frames) << "time scale " << c.scale;
  }
}

TEST(TimedSequence, NeverResumesWhileTheTimeScaleIsZero) {
  Engine engine;
  Waiter& w = LoadWaiter(engine);
  w.StartCoroutine(w.WaitThenMark(0.5f));
  engine::Time::SetTimeScale(0.0f);
  EXPECT_EQ(FramesUntilResumed(engine, w, 600), -1);
  engine::Time::SetTimeScale(1.0f);
  // Exactly 30 frames for half a second: the 600 frames at scale zero added nothing to the wait.
  EXPECT_EQ(FramesUntilResumed(engine, w, 600), 30);
}

TEST(TimedSequence, EndsWithItsDestroyedOwner) {
  Engine engine;
  Waiter& w = LoadWaiter(engine);
  w.StartCoroutine(w.WaitThenMark(0.1f));
  engine.scene().Destroy(w.gameObject());
  // Half a second is well past the 0.1 s wait, so a sequence still held would have come due. The
  // waiter is not touched again.
  for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(engine.scheduler().Count(), 0u);
}

TEST(TimedSequence, EndsWithAReloadedSceneAndReloadRunsHooksAgainKeepingSurvivors) {
  Engine engine;
  Survivor::created = Survivor::started = 0;
  engine.RegisterScene("S", [](Scene& s) {
    s.CreateObject("W").AddComponent<Waiter>();
    s.CreateObject("Fresh").AddComponent<Survivor>();
  });
  engine.LoadScene("S");
  Waiter* w = engine.scene().Find("W")->GetComponent<Waiter>();
  w->StartCoroutine(w->WaitThenMark(0.1f));
  engine.scene().Find("W")->DontDestroyOnLoad();
  GameObject* keptObject = engine.scene().Find("W");
  engine.LoadScene("S");
  // One count per load, since "Fresh" is not kept and gets built anew.
  EXPECT_EQ(Survivor::created, 2);
  EXPECT_EQ(Survivor::started, 2);
  // The survivor is still there, and a new "W" was built beside it.
  EXPECT_EQ(engine.scene().Find("W"), keptObject);
  // The kept "W", the new "W" and the new "Fresh".
  EXPECT_EQ(engine.scene().FindGameObjectsWithTag("").size(), 3u);
  for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(w->stage, 3) << "the survivor's sequence goes on";
}

TEST(TimedSequence, SceneLoadRequestedInAFrameHappensAtItsEnd) {
  Engine engine;
  int builds = 0;
  struct Loader : engine::Component {
    void Update() override { engine::Engine::Current().LoadScene("S"); }
  };
  engine.RegisterScene("S", [&](Scene& s) {
    ++builds;
    // Only the first build gets a loader, so the reloaded scene does not ask for yet another load.
    if (builds == 1) s.CreateObject("L").AddComponent<Loader>();
  });
  engine.LoadScene("S");
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(builds, 2);
}

TEST(TimedSequence, InvokeCallsOnceAfterScaledDelay) {
  Engine engine;
  Waiter& w = LoadWaiter(engine);
  int calls = 0;
  w.Invoke([&] { ++calls; }, 0.5f);
  // 29 frames are about 0.483 s, just short of the delay. The 60 after them would also reveal a
  // call that repeats every half second.
  for (int i = 0; i < 29; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(calls, 0);
  for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(calls, 1);
}

}  // namespace
