/*
 * Turns changes of active state, enabled flags, parents and attachments into OnCreate, OnEnable
 * and OnDisable calls. These changes meet in RefreshRunning, which compares each component's
 * wanted state with wasRunning_, acts on a difference and then descends to the children. Until the
 * scene sets createdHooks_, it does nothing.
 */
#include "engine/scene/GameObject.h"

#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->Parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshRunning();
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t hooks, const std::type_info* kind) {
  component->owner_ = this;
  component->hooks_ = hooks;
  component->registryKind_ = kind;
  // The slot is the size before the push, so the first component gets 0. Register sorts by order_,
  // which must therefore be set first.
  component->order_ = Scene::OrderKey(creationIndex_, components_.size());
  Component& c = *component;
  components_.push_back(std::move(component));
  if (kind) scene_->Register(*kind, c);
  // Objects added to a scene that already runs get their hooks at once; during building they wait for
  // the scene's creation step.
  if (scene_->createdHooks_) RefreshRunning();
}

void GameObject::RefreshRunning() {
  if (!scene_->createdHooks_ || destroyed_) return;
  const bool active = ActiveInHierarchy();
  // Index loops: hooks may add components or objects.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    const bool running = active && c.enabled_;
    if (running == c.wasRunning_) continue;
    // Stored before the hooks, so a refresh started from inside one compares against the new
    // state.
    c.wasRunning_ = running;
    scene_->Track(c);
    if (running) {
      if (!c.createCalled_) {
        c.createCalled_ = true;
        c.OnCreate();
      }
      // OnCreate may have switched the component off again.
      if (c.wasRunning_) c.OnEnable();
    } else {
      c.OnDisable();
    }
  }
  const auto children = transform_.Children();
  for (Transform* child : children) child->gameObject().RefreshRunning();
}

}  // namespace engine
