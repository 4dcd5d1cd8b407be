/*
 * Timed sequences are started, stopped and cut off at destruction through the engine's scheduler,
 * with `this` as the owner key. Enabling goes through the owning object, which decides what hooks
 * follow.
 */
#include "engine/scene/Component.h"

#include <utility>

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

Component::~Component() {
  if (Engine* engine = Engine::CurrentOrNull()) engine->scheduler().StopOwnedBy(this);
}

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Attach sets owner_ only the flag is recorded.
  if (owner_) owner_->RefreshRunning();
}

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }

void Component::StartCoroutine(Coroutine routine) { Engine::Current().scheduler().Start(this, std::move(routine)); }

void Component::StopAllCoroutines() { Engine::Current().scheduler().StopOwnedBy(this); }

namespace {
// Both parameters are by value so that they live in the coroutine's frame across the wait.
Coroutine DelayedCall(std::function<void()> fn, float seconds) {
  co_await Wait{seconds};
  fn();
}
}  // namespace

void Component::Invoke(std::function<void()> fn, float seconds) { StartCoroutine(DelayedCall(std::move(fn), seconds)); }

}  // namespace engine
