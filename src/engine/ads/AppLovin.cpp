/*
 * Simulates a network whose events are texts sent from a thread of its own. Loads are timed by two
 * slots that Tick polls, and shows go through the hub's overlay. Each outcome passes from Emit to
 * the Worker, then to the main thread's queue, and from there to Deliver, which calls the
 * receivers on the listener object. The alive_ flag guards deliveries that are still queued when
 * the network is destroyed. SetSdkKey must come before InitializeSdk, and InitializeSdk before a
 * load.
 */
#include "engine/ads/AppLovin.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/ads/AdNetworks.h"
#include "engine/ads/AdOverlay.h"
#include "engine/ads/AppLovinEventReceiver.h"
#include "engine/loop/Engine.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine::ads {

namespace {
constexpr const char* kName = "AppLovin";
}  // namespace

#ifdef __EMSCRIPTEN__
// Where there are no threads (the browser), a timer stands for the network's thread: each event text is
// handed to the main thread's queue from a timer callback of its own, between two frames.
struct AppLovin::Worker {
  // Carries all the timer needs, because the Worker may be gone when it fires; the weak pointer
  // then stops it from using the queue.
  struct Job {
    MainThreadQueue& queue;
    std::weak_ptr<bool> alive;
    std::function<void()> delivery;
  };
  explicit Worker(MainThreadQueue& mainThread) : queue(mainThread) {}
  ~Worker() { *alive = false; }
  void Push(std::function<void()> delivery) {
    // The C callback takes only a plain pointer, so the Job is released to it here and owned again
    // by the unique_ptr inside, which frees it even when nothing is posted.
    emscripten_async_call(
        [](void* arg) {
          std::unique_ptr<Job> job(static_cast<Job*>(arg));
          if (auto a = job->alive.lock(); a && *a) job->queue.Post(std::move(job->delivery));
        },
        new Job{queue, alive, std::move(delivery)}, 0);
  }
  // Nothing to wait for: the timers run between frames, and the page cannot block for them.
  void Flush() {}

  MainThreadQueue& queue;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
#else
// The network's own thread: it takes the event texts and hands them to the main thread's queue.
struct AppLovin::Worker {
  explicit Worker(MainThreadQueue& mainThread) : queue(mainThread), thread([this] { Run(); }) {}
  // Events still pending are posted before the join returns, because Run leaves only once stopping
  // is set and the list is empty.
  ~Worker() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    thread.join();
  }
  void Push(std::function<void()> delivery) {
    {
      std::lock_guard lock(mutex);
      pending.push_back(std::move(delivery));
    }
    wake.notify_all();
  }
  void Flush() {
    std::unique_lock lock(mutex);
    // An empty list is not enough: the last delivery may have been taken off it and not yet
    // posted, which busy shows.
    idle.wait(lock, [this] { return pending.empty() && !busy; });
  }
  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stopping || !pending.empty(); });
      if (pending.empty()) return;
      auto delivery = std::move(pending.front());
      pending.pop_front();
      busy = true;
      // Posting happens without the lock, so Push is not held up by the main thread's queue.
      lock.unlock();
      queue.Post(std::move(delivery));
      lock.lock();
      busy = false;
      if (pending.empty()) idle.notify_all();
    }
  }

  MainThreadQueue& queue;
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<std::function<void()> > pending;
  bool busy = false;
  bool stopping = false;
  std::thread thread;  // last: starts once the rest is ready
};
#endif

AppLovin::AppLovin(AdNetworks& hub, MainThreadQueue& mainThread)
    : hub_(hub), alive_(std::make_shared<bool>(true)), worker_(std::make_unique<Worker>(mainThread)) {}

// The flag is cleared first, so deliveries already in the main queue do nothing; the worker is
// then joined while the other members still exist.
AppLovin::~AppLovin() {
  *alive_ = false;
  worker_.reset();
}

AppLovin& AppLovin::Instance() { return AdNetworks::Current().GetAppLovin(); }

void AppLovin::SetSdkKey(const std::string& key) { sdkKey_ = key; }

// Without a key the network stays off, and calling this again after the key was emptied turns it
// off.
void AppLovin::InitializeSdk() { initialized_ = !sdkKey_.empty(); }

void AppLovin::SetUnityAdListener(const std::string& objectName) { listener_ = objectName; }

void AppLovin::PreloadInterstitial() {
  if (!initialized_) return;
  const NetworkSettings& n = hub_.Settings().appLovin;
  // The slot ignores the call while it is loading or holds an ad, so repeated preloads do no harm.
  interstitial_.Load(hub_.Now(), hub_.LoadSeconds(n), hub_.Fills(n));
}

void AppLovin::LoadIncentInterstitial() {
  if (!initialized_) return;
  const NetworkSettings& n = hub_.Settings().appLovin;
  rewarded_.Load(hub_.Now(), hub_.LoadSeconds(n), hub_.Fills(n));
}

void AppLovin::ShowInterstitial() {
  if (!HasPreloadedInterstitial()) return;
  auto done = [this](AdEnd) { Emit("HIDDENINTER"); };
  // A refusal, with another advert on screen, returns before Take, so the ad stays ready for a
  // later try.
  if (!hub_.Overlay().Show(kName, AdKind::Interstitial, hub_.Now(), hub_.Settings(), done)) return;
  interstitial_.Take();
  Emit("DISPLAYEDINTER");
}

void AppLovin::ShowRewardedInterstitial() {
  if (!IsIncentInterstitialReady()) return;
  // The outcome text goes out before HIDDENREWARDED, so a receiver knows about the reward by the
  // time it hears that the video has gone.
  auto done = [this](AdEnd end) {
    Emit(end == AdEnd::Completed ? "REWARDAPPROVEDINFO|10|coins"
         : end == AdEnd::Skipped ? "USERCLOSEDEARLY"
                                 : "REWARDEDVIDEOFAILED");
    Emit("HIDDENREWARDED");
  };
  if (!hub_.Overlay().Show(kName, AdKind::Rewarded, hub_.Now(), hub_.Settings(), done)) return;
  rewarded_.Take();
  Emit("DISPLAYEDREWARDED");
}

void AppLovin::Tick(double now) {
  if (auto filled = interstitial_.Poll(now)) Emit(*filled ? "LOADEDINTER" : "LOADINTERFAILED");
  if (auto filled = rewarded_.Poll(now)) Emit(*filled ? "LOADEDREWARDED" : "LOADREWARDEDFAILED");
}

void AppLovin::Emit(const std::string& ev) {
  // The delivery runs later on the main thread, when this object may no longer exist; the weak
  // flag is checked before this is used.
  std::weak_ptr<bool> alive = alive_;
  worker_->Push([this, alive, ev] {
    if (auto a = alive.lock(); a && *a) Deliver(ev);
  });
  // Handed over before this returns, so an event is always delivered at the next frame's drain.
  worker_->Flush();
}

void AppLovin::Flush() { worker_->Flush(); }

// The listener is looked up by name at each delivery, so it may be created after
// SetUnityAdListener. Without an engine or a matching object the event is dropped, not kept for
// later.
void AppLovin::Deliver(const std::string& ev) {
  if (listener_.empty()) return;
  Engine* engine = Engine::CurrentOrNull();
  GameObject* target = engine ? engine->scene().Find(listener_) : nullptr;
  if (!target) return;
  for (const auto& component : target->Components())
    if (auto* receiver = dynamic_cast<AppLovinEventReceiver*>(component.get()); receiver && component->Enabled())
      receiver->onAppLovinEventReceived(ev);
}

}  // namespace engine::ads
