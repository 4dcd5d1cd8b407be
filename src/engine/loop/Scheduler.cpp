/*
 * Owns coroutine frames and resumes them from two places: Start runs a new sequence at once, and
 * ResumeDue runs the due ones each frame. A resumed sequence may start or stop others, itself
 * included, so while depth_ is above 0 stopped entries are only emptied, and Compact erases them
 * later. A frame that is on the call stack cannot be destroyed, so StopOwnedBy parks it in
 * orphans_ and Step frees it after it suspends.
 */
#include "engine/loop/Scheduler.h"

#include <algorithm>

#include "engine/loop/Engine.h"

namespace engine {

namespace {
// Waits are compared with a little slack so that, for example, 1.5 s at 0.02 s a frame resumes in
// frame 75 and not 76 because of rounding in the accumulated time.
constexpr double kSlack = 1e-6;
}  // namespace

bool Scheduler::Step(std::size_t index) {
  // Copied out because the resumed code may call Start, which can reallocate entries_. The index
  // is looked up again afterwards.
  Coroutine::Handle h = entries_[index].handle;
  ++depth_;
  running_.push_back(h);
  h.resume();
  running_.pop_back();
  --depth_;
  // StopOwnedBy has already emptied the entry, so only the frame is left to free.
  if (auto it = std::find(orphans_.begin(), orphans_.end(), h); it != orphans_.end()) {
    orphans_.erase(it);
    h.destroy();
    return false;
  }
  if (h.done()) {
    h.destroy();
    entries_[index].handle = {};
    return false;
  }
  return true;
}

void Scheduler::Compact() {
  if (depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

// Takes the frame out of `routine`, whose destructor would otherwise destroy it. An empty routine
// is ignored.
void Scheduler::Start(Component* owner, Coroutine routine) {
  Coroutine::Handle h = routine.Release();
  if (!h) return;
  entries_.push_back({h, owner, true});
  Step(entries_.size() - 1);
  Compact();
}

bool Scheduler::Due(const Entry& e, double scaledTime, double unscaledTime) {
  const auto& p = e.handle.promise();
  // Holds back a sequence that suspended in this very frame, even if its wait time has already
  // been reached.
  if (Engine::Current().time().frameCount <= p.suspendFrame) return false;
  switch (p.wake) {
    case Coroutine::WakeKind::NextFrame:
    case Coroutine::WakeKind::None:
      return true;
    case Coroutine::WakeKind::ScaledTime:
      return scaledTime + kSlack >= p.wakeAt;
    case Coroutine::WakeKind::UnscaledTime:
      return unscaledTime + kSlack >= p.wakeAt;
  }
  return false;
}

void Scheduler::ResumeDue(double scaledTime, double unscaledTime) {
  // Keeps a nested Start or StopOwnedBy from compacting the list and shifting the indexes of this
  // loop.
  ++depth_;
  // Sequences started during this pass wait for the next frame.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count && i < entries_.size(); ++i)
    if (entries_[i].handle && Due(entries_[i], scaledTime, unscaledTime)) Step(i);
  --depth_;
  Compact();
}

void Scheduler::StopOwnedBy(const Component* owner) {
  for (auto& e : entries_) {
    if (e.owner != owner || !e.handle) continue;
    Coroutine::Handle h = e.handle;
    e.handle = {};
    if (std::find(running_.begin(), running_.end(), h) != running_.end())
      orphans_.push_back(h);
    else
      h.destroy();
  }
  Compact();
}

void Scheduler::Clear() {
  for (auto& e : entries_)
    if (e.handle && std::find(running_.begin(), running_.end(), e.handle) == running_.end()) e.handle.destroy();
  entries_.clear();
}

}  // namespace engine
