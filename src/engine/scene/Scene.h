#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

// Owns every object of the loaded scene, in creation order.
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& Name() const { return name_; }

  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Destroys the object and its subtree at the end of the frame; its sequences stop at once.
  void Destroy(GameObject& object);

  // Lookups see objects active in the hierarchy only and return the first in creation order.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // The first component of type T on an active object.
  template <class T>
  T* FindObjectOfType() const {
    for (const auto& go : objects_)
      if (!go->destroyed_ && go->ActiveInHierarchy())
        if (T* c = go->GetComponent<T>()) return c;
    return nullptr;
  }
  // Finds an object by slash path from a root ("Pages/Page_Home/btn_HomePlay"), active or not.
  GameObject* FindPath(std::string_view path) const;

  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }

  // Every component of a registered kind (a type with `using RegistryKind = ...`, and types derived from
  // it) on objects not destroyed, in creation order, enabled or not and active or not.
  template <class Kind>
  const std::vector<Component*>& Registered() const {
    return Registered(typeid(Kind));
  }
  const std::vector<Component*>& Registered(const std::type_info& kind) const;

  // Where a component stands in creation order: its object's index, then its place on the object.
  static constexpr std::uint64_t OrderKey(std::uint64_t objectIndex, std::size_t slot) {
    return objectIndex << 20 | static_cast<std::uint64_t>(slot);
  }

  // Engine side.
  bool IsRunning() const { return running_; }
  void CallCreateHooks();  // OnCreate then OnEnable for every active component, in creation order
  void CallStartHooks();   // Start for every running component that has not started
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void FlushDestroyed();
  // Moves the survivors of this scene into `next`, keeping their order.
  void HandOverSurvivors(Scene& next);
  void DestroyAll();

 private:
  friend class GameObject;
  // Components in creation order. A visit sees changes its callbacks make: a component removed before
  // its turn is skipped, one added after the current one is visited in this same pass.
  class ComponentList {
   public:
    void Insert(Component& c);
    void Remove(Component& c);
    void Clear() { items_.clear(); }
    const std::vector<Component*>& Items() const { return items_; }
    template <class F>
    void Visit(F&& f);

   private:
    std::vector<Component*> items_;
    std::uint64_t changes_ = 0;
  };
  static constexpr std::uint8_t kNotStartedList = 8;
  static std::uint64_t OrderOf(const Component& c) { return c.order_; }
  static bool Before(const Component* c, std::uint64_t key) { return OrderOf(*c) < key; }
  // Puts a component in the lists its state calls for: the frame hooks it has once started and while it
  // runs, or the not-yet-started list while it runs before its Start.
  void Track(Component& c);
  void Register(const std::type_info& kind, Component& c);
  void Unregister(Component& c);
  ComponentList& ListFor(std::uint8_t bit);
  template <class F>
  void RunHook(std::uint8_t bit, F&& f);

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  ComponentList fixedUpdates_, updates_, lateUpdates_, notStarted_;
  std::vector<std::pair<const std::type_info*, ComponentList>> kinds_;
  std::uint64_t nextIndex_ = 0;
  bool running_ = false;
  bool createdHooks_ = false;
  bool pendingDestroy_ = false;
};

}  // namespace engine
