/*
 * Walks child by child from a given transform and reports each distinct failure message once,
 * remembering the messages for the life of the process.
 */
#include "game/core/Lookup.h"

#include <set>
#include <string>

#include "engine/device/Log.h"

namespace game {

void LogLookupFailureOnce(std::string_view message) {
  // Main thread only, like every lookup.
  static std::set<std::string, std::less<>> logged;
  // The transparent comparison lets a string_view be checked without building a string, which
  // keeps repeated misses cheap.
  if (logged.contains(message)) return;
  logged.emplace(message);
  engine::Log::Error("Lookup failed: " + std::string(message));
}

namespace {

// The slash path of `node` from its root object.
std::string PathOf(const engine::Transform& node) {
  std::string path = node.gameObject().Name();
  for (const engine::Transform* t = node.Parent(); t; t = t->Parent()) path = t->gameObject().Name() + "/" + path;
  return path;
}

}  // namespace

engine::Transform* FindChecked(engine::Transform* from, std::initializer_list<std::string_view> names) {
  engine::Transform* node = from;
  for (std::string_view name : names) {
    if (!node) return nullptr;
    engine::Transform* child = node->Find(name);
    if (!child) LogLookupFailureOnce("no " + PathOf(*node) + "/" + std::string(name));
    // A miss ends the walk: for {"A", "B"} with no A, only A is logged.
    node = child;
  }
  return node;
}

}  // namespace game
