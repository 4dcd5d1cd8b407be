#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameAssets.h"

namespace testing_support {

// The registry object of a small test world: the registry itself, then each manager added through Add,
// which links the manager to the registry (its field Game) as the manager's own start-up would. A world
// starts only the managers its tests need; the registry fills itself with GameAssets::StartScript.
class TestRegistry {
 public:
  explicit TestRegistry(engine::Scene& s)
      : object(s.CreateObject("Registry")), assets(&object.AddComponent<game::GameAssets>()) {}

  template <class T>
  T* Add() {
    T& manager = object.AddComponent<T>();
    if constexpr (requires(T & m) { m.Game; }) manager.Game = assets;
    return &manager;
  }

  engine::GameObject& object;
  game::GameAssets* assets;
};

}  // namespace testing_support
