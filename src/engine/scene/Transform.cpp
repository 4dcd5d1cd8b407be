/*
 * Keeps a tree of local poses and works out world poses on demand by walking up the parents, with
 * no world value stored. The setters end in MarkChanged, which stamps the transform from one
 * shared counter, and ChangedSince compares those stamps up the chain. SetParent updates the child
 * lists on both sides before it refreshes the owner's running state.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine {

namespace {
Vector3 RotateZ(Vector3 p, float degrees) {
  if (degrees == 0.0f) return p;
  const float r = degrees * Mathf::Deg2Rad;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}
}  // namespace

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// A destroyed child stays in children_ until the scene flushes it, so it is skipped here and
// cannot hide a living one of the same name.
Transform* Transform::Find(std::string_view childName) const {
  for (Transform* child : children_)
    if (!child->owner_.IsDestroyed() && child->owner_.Name() == childName) return child;
  return nullptr;
}

Transform* Transform::FindPath(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    at = at->Find(step);
    if (!at) return nullptr;
    // The npos case needs its own branch: npos + 1 wraps to 0 and would yield the same path again.
    // "Body/" ends like "Body", as nothing is left after the slash.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

// The new parent must not lie in this transform's own subtree, or the walks up parent_ would not
// end. Keeping the world pose covers position and rotation, not scale.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Read while the old parent still applies.
  const Vector3 worldPos = Position();
  const float worldRot = Rotation();
  if (parent_) parent_->RemoveChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (watched_ && parent_) parent_->Watch();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
  MarkChanged();
  owner_.RefreshRunning();
}

// Leaves the child's own parent_ as it is; the caller then overwrites it or frees the child.
void Transform::RemoveChild(Transform* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkChanged();
}

void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  MarkChanged();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkChanged();
}

// Scale, then rotation, then offset. With scale 2, rotation 90 and position (10, 0), the point (1,
// 0) becomes (2, 0), (0, 2) and at last (10, 2).
Vector3 Transform::TransformPoint(Vector3 local) const {
  const Vector3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
  const Vector3 inParent = RotateZ(scaled, localRotation_) + localPosition_;
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in the opposite order, outermost parent first: with the same pose, (10, 2)
// goes back through (0, 2) and (2, 0) to (1, 0).
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  const Vector3 unrotated = RotateZ(inParent - localPosition_, -localRotation_);
  // Most scales are 1, by which a division changes nothing: it is left out (a division is slow).
  auto safeDiv = [](float v, float s) { return s == 1.0f ? v : s == 0.0f ? 0.0f : v / s; };
  // A zero scale has no inverse, so that axis gives 0 and not an infinity or NaN.
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

Vector3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

float Transform::Rotation() const { return parent_ ? parent_->Rotation() + localRotation_ : localRotation_; }

void Transform::SetRotation(float degrees) { SetLocalRotation(parent_ ? degrees - parent_->Rotation() : degrees); }

Vector3 Transform::LossyScale() const {
  if (!parent_) return localScale_;
  const Vector3 p = parent_->LossyScale();
  return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void Transform::Watch() {
  // The ancestors of a watched transform are all watched: the walk ends at the first one.
  for (Transform* t = this; t && !t->watched_; t = t->parent_) t->watched_ = true;
}

// Moving a parent moves this transform without touching its own stamp, hence the walk up. A change
// stamped exactly `stamp` counts as already seen.
bool Transform::ChangedSince(std::uint64_t stamp) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t->changeStamp_ > stamp) return true;
  return false;
}

void Transform::SetLocalPoseSilently(Vector3 position, float rotation) {
  localPosition_ = position;
  localRotation_ = rotation;
}

}  // namespace engine
