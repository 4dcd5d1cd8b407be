#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/loop/Coroutine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;

// Behaviour attached to a GameObject. Every hook is optional.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  // A component runs its hooks only while enabled and its object is active in the hierarchy.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Lifecycle hooks.
  virtual void OnCreate() {}  // once, when the object is first active (during scene creation for a loaded scene)
  virtual void Start() {}     // once, before the first frame this component runs in
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Frame hooks.
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  // Contact hooks (after each fixed step), with the other collider.
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(Collider2D& /*other*/) {}

  // Timed sequences owned by this component: they end when it is destroyed and never resume afterwards.
  // The sequence runs at once up to its first co_await.
  void StartCoroutine(Coroutine routine);
  void StopAllCoroutines();
  // Calls fn once after `seconds` of scaled time (owned like a sequence).
  void Invoke(std::function<void()> fn, float seconds);

  bool StartCalled() const { return startCalled_; }

  // The frame hooks a component type overrides: the scene lists only components that have work in a hook.
  enum HookBits : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };
  template <class T>
  static constexpr std::uint8_t HooksOf() {
    std::uint8_t bits = 0;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) bits |= kFixedUpdateHook;
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) bits |= kUpdateHook;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) bits |= kLateUpdateHook;
    return bits;
  }

 private:
  friend class GameObject;
  friend class Scene;
  std::uint64_t order_ = 0;  // creation order in the scene: the object's, then its place on the object
  const std::type_info* registryKind_ = nullptr;
  std::uint8_t hooks_ = 0;
  std::uint8_t listed_ = 0;  // the scene lists it is in (hook bits, and kNotStartedList)
  bool startCalled_ = false;
  bool createCalled_ = false;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool wasRunning_ = false;  // enabled and active at the last notification
};

}  // namespace engine
