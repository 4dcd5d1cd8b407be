#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/loop/Engine.h"

namespace engine {

Scene::~Scene() { DestroyAll(); }

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& go = *owned;
  go.creationIndex_ = nextIndex_++;
  objects_.push_back(std::move(owned));
  if (parent) go.transform().SetParent(parent, false);
  return go;
}

void Scene::Destroy(GameObject& object) {
  if (object.destroyed_) return;
  // Children first, so that hooks see a consistent parent.
  const auto children = object.transform().Children();
  for (Transform* child : children) Destroy(child->gameObject());
  for (auto& c : object.components_) {
    if (c->wasRunning_) {
      c->wasRunning_ = false;
      c->OnDisable();
    }
    if (c->createCalled_) c->OnDestroy();
    if (Engine* engine = Engine::CurrentOrNull()) engine->scheduler().StopOwnedBy(c.get());
  }
  object.destroyed_ = true;
  pendingDestroy_ = true;
}

void Scene::FlushDestroyed() {
  if (!pendingDestroy_) return;
  pendingDestroy_ = false;
  for (auto& go : objects_)
    if (go->destroyed_ && go->transform().Parent() && !go->transform().Parent()->gameObject().destroyed_)
      go->transform().Parent()->RemoveChild(&go->transform());
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return go->destroyed_; });
}

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& go : objects_)
    if (!go->destroyed_ && go->Name() == name && go->ActiveInHierarchy()) return go.get();
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& go : objects_)
    if (!go->destroyed_ && go->Tag() == tag && go->ActiveInHierarchy()) return go.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& go : objects_)
    if (!go->destroyed_ && go->Tag() == tag && go->ActiveInHierarchy()) out.push_back(go.get());
  return out;
}

GameObject* Scene::FindPath(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& go : objects_) {
    if (go->destroyed_ || go->transform().Parent() || go->Name() != rootName) continue;
    if (slash == std::string_view::npos) return go.get();
    if (Transform* t = go->transform().FindPath(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

void Scene::CallCreateHooks() {
  createdHooks_ = true;
  running_ = true;
  // Roots first: RefreshRunning walks each subtree in child order.
  const std::size_t count = objects_.size();
  for (std::size_t i = 0; i < count && i < objects_.size(); ++i)
    if (!objects_[i]->transform().Parent()) objects_[i]->RefreshRunning();
}

void Scene::CallStartHooks() {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject& go = *objects_[i];
    if (go.destroyed_) continue;
    for (std::size_t k = 0; k < go.components_.size(); ++k) {
      Component& c = *go.components_[k];
      if (c.startCalled_ || !c.wasRunning_) continue;
      c.startCalled_ = true;
      c.Start();
    }
  }
}

template <class F>
void Scene::ForEachRunning(F&& f) {
  const std::size_t count = objects_.size();
  for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
    GameObject& go = *objects_[i];
    if (go.destroyed_) continue;
    for (std::size_t k = 0; k < go.components_.size(); ++k) {
      Component& c = *go.components_[k];
      if (c.wasRunning_ && c.startCalled_) f(c);
    }
  }
}

void Scene::RunFixedUpdate() {
  ForEachRunning([](Component& c) { c.FixedUpdate(); });
}

void Scene::RunUpdate() {
  ForEachRunning([](Component& c) { c.Update(); });
}

void Scene::RunLateUpdate() {
  ForEachRunning([](Component& c) { c.LateUpdate(); });
}

void Scene::HandOverSurvivors(Scene& next) {
  std::vector<std::unique_ptr<GameObject>> kept;
  for (auto& go : objects_) {
    bool survives = false;
    for (const Transform* t = &go->transform(); t; t = t->Parent())
      if (t->gameObject().survivesLoad_) survives = true;
    if (survives && !go->destroyed_) kept.push_back(std::move(go));
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return go == nullptr; });
  for (auto& go : kept) {
    go->scene_ = &next;
    go->creationIndex_ = next.nextIndex_++;
    next.objects_.push_back(std::move(go));
  }
}

void Scene::DestroyAll() {
  for (auto& go : objects_)
    if (!go->transform().Parent()) Destroy(*go);
  for (auto& go : objects_)
    if (!go->destroyed_) Destroy(*go);
  // Free children before parents so no transform points at a freed parent.
  while (!objects_.empty()) objects_.pop_back();
  pendingDestroy_ = false;
}

}  // namespace engine
