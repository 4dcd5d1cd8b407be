#pragma once

#include <memory>
#include <string>
#include <string_view>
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
  template <class F>
  void ForEachRunning(F&& f);
  void DestroyNow(GameObject& object);

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::uint64_t nextIndex_ = 0;
  bool running_ = false;
  bool createdHooks_ = false;
  bool pendingDestroy_ = false;
};

}  // namespace engine
