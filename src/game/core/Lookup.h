#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

// Lookups that may come back empty. The scene builds every object the game names, so a miss is a fault of
// the scene: it is logged the first time it happens (a lookup on a per-frame path would flood the log
// otherwise), the lookup yields nullptr, and the caller skips the step that needed it. Play goes on.

// Logs `message` as an error unless it was logged before.
void LogLookupFailureOnce(std::string_view message);

// The descendant of `from` reached through `names`, one child per name; nullptr (logged) when `from` is
// null or a step is missing.
engine::Transform* FindChecked(engine::Transform* from, std::initializer_list<std::string_view> names);

// The component T on the object of `node` (`kind` names T in the log); nullptr (logged) when `node` is null
// or carries none.
template <class T>
T* ComponentChecked(const engine::Transform* node, std::string_view kind) {
  if (!node) return nullptr;
  T* component = node->gameObject().template GetComponent<T>();
  if (!component) LogLookupFailureOnce(std::string(node->gameObject().Name()) + " has no " + std::string(kind));
  return component;
}

}  // namespace game
