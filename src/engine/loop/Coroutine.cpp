/*
 * Notes on a suspending coroutine's promise what should wake it, along with the current frame
 * count. Wait and WaitRealtime store an absolute time on their own clock, so 2 seconds begun at
 * time 10 store 12.
 */
#include "engine/loop/Coroutine.h"

#include "engine/loop/Engine.h"

namespace engine {

namespace {
void Suspend(Coroutine::Handle h, Coroutine::WakeKind kind, double wakeAt) {
  auto& p = h.promise();
  p.wake = kind;
  p.wakeAt = wakeAt;
  p.suspendFrame = Engine::Current().time().frameCount;
}
}  // namespace

void Wait::await_suspend(Coroutine::Handle h) const noexcept {
  Suspend(h, Coroutine::WakeKind::ScaledTime, Engine::Current().time().scaledTime + seconds);
}

void WaitRealtime::await_suspend(Coroutine::Handle h) const noexcept {
  Suspend(h, Coroutine::WakeKind::UnscaledTime, Engine::Current().time().unscaledTime + seconds);
}

void NextFrame::await_suspend(Coroutine::Handle h) const noexcept { Suspend(h, Coroutine::WakeKind::NextFrame, 0.0); }

}  // namespace engine
