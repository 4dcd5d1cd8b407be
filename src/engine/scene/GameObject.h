#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

// A named, tagged node of the scene with one Transform and its components. The scene owns it.
class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // Survives LoadScene (with its subtree).
  void DontDestroyOnLoad() { survivesLoad_ = true; }
  bool SurvivesLoad() const { return survivesLoad_; }
  bool IsDestroyed() const { return destroyed_; }
  // Its place in the scene's creation order (the order of Scene::Objects()).
  std::uint64_t CreationIndex() const { return creationIndex_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    // Kinds the scene keeps a list of (cameras, canvases) name themselves with `using RegistryKind = ...`.
    const std::type_info* kind = nullptr;
    if constexpr (requires { typename T::RegistryKind; }) kind = &typeid(typename T::RegistryKind);
    Attach(std::move(owned), Component::HooksOf<T>(), kind);
    return ref;
  }

  // The first component of type T on this object (enabled or not); nullptr when there is none.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = As<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = As<T>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first. Only objects active in the hierarchy unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitSubtree(includeInactive, [&](const GameObject& go) {
      if (!found) found = go.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitSubtree(includeInactive, [&](const GameObject& go) {
      for (const auto& c : go.components_)
        if (auto* t = As<T>(c.get())) out.push_back(t);
      return true;
    });
    return out;
  }
  // The first component of type T on this object or an ancestor.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // The component as a T, or nullptr. A final type is matched by its type alone, far cheaper than a cast
  // that searches the class hierarchy (the painter asks each widget for its image and label every frame).
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_final_v<T>)
      return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
      return dynamic_cast<T*>(c);
  }

 private:
  friend class Scene;
  friend class Component;
  friend class Transform;
  void Attach(std::unique_ptr<Component> component, std::uint8_t hooks, const std::type_info* kind);
  // Calls visit(go) depth first; stops when it returns false.
  template <class F>
  bool VisitSubtree(bool includeInactive, F&& visit) const {
    if (!includeInactive && !ActiveInHierarchy()) return true;
    if (!visit(*this)) return false;
    for (Transform* child : transform_.Children())
      if (!child->gameObject().VisitSubtree(includeInactive, visit)) return false;
    return true;
  }
  // Sends OnEnable/OnDisable to components whose running state changed, in this subtree.
  void RefreshRunning();

  Scene* scene_;
  std::string name_;
  std::string tag_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool survivesLoad_ = false;
  bool destroyed_ = false;
  std::uint64_t creationIndex_ = 0;
};

}  // namespace engine
