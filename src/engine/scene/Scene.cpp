/*
 * Runs a scene's objects and their components' hooks in creation order. Components sit in lists
 * sorted by an order key; Track compares a component's state with the lists it is in and moves it,
 * first to the not-started list, then to those of its frame hooks. Destroy calls the last hooks
 * and marks the object, while FlushDestroyed frees it later, so pointers stay usable in between.
 * List removal searches by key, so it has to come before a key changes.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/loop/Engine.h"

namespace engine {

void Scene::ComponentList::Insert(Component& c) {
  items_.insert(std::lower_bound(items_.begin(), items_.end(), OrderOf(c), Before), &c);
  ++changes_;
}

// The search goes by key, so order_ must still hold the value used at insertion. A component that
// is not in the list leaves the items as they are.
void Scene::ComponentList::Remove(Component& c) {
  const auto at = std::lower_bound(items_.begin(), items_.end(), OrderOf(c), Before);
  if (at != items_.end() && *at == &c) items_.erase(at);
  ++changes_;
}

template <class F>
void Scene::ComponentList::Visit(F&& f) {
  for (std::size_t i = 0; i < items_.size();) {
    Component& c = *items_[i];
    const std::uint64_t changes = changes_;
    // Taken before the call, as the callback may take c out of the list. With keys 10, 20, 30 and
    // a callback at 20 that removes 10 and 20, the search for the first key above 20 lands on
    // index 0, which is 30.
    const std::uint64_t key = OrderOf(c);
    f(c);
    if (changes_ == changes)
      ++i;
    else  // carry on after the one just visited, wherever it stands now
      i = static_cast<std::size_t>(
          std::upper_bound(items_.begin(), items_.end(), key,
                           [](std::uint64_t k, const Component* x) { return k < OrderOf(*x); }) -
          items_.begin());
  }
}

Scene::~Scene() { DestroyAll(); }

Scene::ComponentList& Scene::ListFor(std::uint8_t bit) {
  switch (bit) {
    case Component::kFixedUpdateHook:
      return fixedUpdates_;
    case Component::kUpdateHook:
      return updates_;
    case Component::kLateUpdateHook:
      return lateUpdates_;
    default:
      return notStarted_;
  }
}

void Scene::Track(Component& c) {
  const bool running = c.wasRunning_ && !c.owner_->destroyed_;
  const std::uint8_t want = !running ? 0 : c.startCalled_ ? c.hooks_ : kNotStartedList;
  for (std::uint8_t bit = 1; bit <= kNotStartedList; bit <<= 1) {
    // The exclusive or leaves the bits that must change. A component waiting in list 8 that has
    // started with hooks_ 2 gives 2 ^ 8 = 10: it enters list 2 and leaves list 8.
    if (!((want ^ c.listed_) & bit)) continue;
    if (want & bit)
      ListFor(bit).Insert(c);
    else
      ListFor(bit).Remove(c);
  }
  c.listed_ = want;
}

void Scene::Register(const std::type_info& kind, Component& c) {
  auto it = std::find_if(kinds_.begin(), kinds_.end(), [&](const auto& k) { return *k.first == kind; });
  if (it == kinds_.end()) it = kinds_.insert(kinds_.end(), {&kind, ComponentList{}});
  it->second.Insert(c);
}

void Scene::Unregister(Component& c) {
  if (!c.registryKind_) return;
  for (auto& [kind, list] : kinds_)
    if (*kind == *c.registryKind_) list.Remove(c);
}

// The reference points into kinds_, so it must not be held across the registration of a new kind,
// which can move the lists.
const std::vector<Component*>& Scene::Registered(const std::type_info& kind) const {
  static const std::vector<Component*> kNone;
  // Asked for many times a frame: the kind is nearly always the very type_info it was registered with,
  // found without comparing names (kinds are registered once each, so both passes find the same list).
  for (const auto& [k, list] : kinds_)
    if (k == &kind) return list.Items();
  for (const auto& [k, list] : kinds_)
    if (*k == kind) return list.Items();
  return kNone;
}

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
  // Set before Track, which then wants no list for these components and takes them out of those
  // they are in.
  object.destroyed_ = true;
  for (auto& c : object.components_) {
    Track(*c);
    Unregister(*c);
  }
  pendingDestroy_ = true;
}

void Scene::FlushDestroyed() {
  if (!pendingDestroy_) return;
  pendingDestroy_ = false;
  // Only a destroyed object under a living parent needs unlinking; a destroyed parent goes with
  // it. This must precede the erase, or the parent would keep a pointer to a freed transform.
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
    // Roots may share a name: when the rest of the path is missing under this one, the next is
    // tried.
    if (Transform* t = go->transform().FindPath(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

void Scene::CallCreateHooks() {
  createdHooks_ = true;
  running_ = true;
  // Roots first: RefreshRunning walks each subtree in child order.
  const std::size_t count = objects_.size();
  // Hooks may create objects, which can reallocate objects_, so the loop goes by index; roots
  // added meanwhile lie past count and are not walked here.
  for (std::size_t i = 0; i < count && i < objects_.size(); ++i)
    if (!objects_[i]->transform().Parent()) objects_[i]->RefreshRunning();
}

void Scene::CallStartHooks() {
  notStarted_.Visit([this](Component& c) {
    // Marked and tracked before Start runs, so the component leaves notStarted_ and is not started
    // twice; Visit notices the change and goes on after its key.
    c.startCalled_ = true;
    Track(c);
    c.Start();
  });
}

template <class F>
void Scene::RunHook(std::uint8_t bit, F&& f) {
  ListFor(bit).Visit(f);
}

void Scene::RunFixedUpdate() {
  RunHook(Component::kFixedUpdateHook, [](Component& c) { c.FixedUpdate(); });
}

void Scene::RunUpdate() {
  RunHook(Component::kUpdateHook, [](Component& c) { c.Update(); });
}

void Scene::RunLateUpdate() {
  RunHook(Component::kLateUpdateHook, [](Component& c) { c.LateUpdate(); });
}

void Scene::HandOverSurvivors(Scene& next) {
  std::vector<std::unique_ptr<GameObject>> kept;
  for (auto& go : objects_) {
    bool survives = false;
    for (const Transform* t = &go->transform(); t; t = t->Parent())
      if (t->gameObject().survivesLoad_) survives = true;
    // The move leaves a null slot, but the object keeps its address, so the parent walk of later
    // objects still works.
    if (survives && !go->destroyed_) kept.push_back(std::move(go));
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return go == nullptr; });
  for (auto& go : kept) {
    go->scene_ = &next;
    go->creationIndex_ = next.nextIndex_++;
    for (std::size_t slot = 0; slot < go->components_.size(); ++slot) {
      Component& c = *go->components_[slot];
      for (std::uint8_t bit = 1; bit <= kNotStartedList; bit <<= 1)
        if (c.listed_ & bit) ListFor(bit).Remove(c);
      Unregister(c);
      // Cleared so that next.Track sees no bit as already listed and inserts the component into
      // the new scene's lists.
      c.listed_ = 0;
      // Object 3, slot 2 gives 3 * 1048576 + 2 = 3145730: slots sort within their object as long
      // as they stay below 2^20.
      c.order_ = OrderKey(go->creationIndex_, slot);
      next.Track(c);
      if (c.registryKind_) next.Register(*c.registryKind_, c);
    }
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
  for (ComponentList* list : {&fixedUpdates_, &updates_, &lateUpdates_, &notStarted_}) list->Clear();
  kinds_.clear();
  pendingDestroy_ = false;
}

}  // namespace engine
