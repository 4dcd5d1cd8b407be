#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

class GameObject;

// Position (z is depth for the camera), rotation about z in degrees and scale, relative to the parent.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // Hierarchy.
  Transform* Parent() const { return parent_; }
  // Re-parents; keeps the world pose when worldPositionStays is true.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  // Direct child by name (active or not); nullptr when there is none.
  Transform* Find(std::string_view childName) const;
  // A descendant by slash path ("Body/StageDetector"); nullptr when any step is missing.
  Transform* FindPath(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

  // Local pose.
  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);

  // World pose.
  Vector3 Position() const;
  void SetPosition(Vector3 p);
  float Rotation() const;  // degrees
  void SetRotation(float degrees);
  // Sets the rotation from Euler angles; only z is used in 2D.
  void SetEulerAngles(Vector3 euler) { SetRotation(euler.z); }
  Vector3 LossyScale() const;
  // Moves by v in world space.
  void Translate(Vector3 v) { SetPosition(Position() + v); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  // Bumped whenever this transform's local pose or parent changes. Subsystems compare it with the
  // stamp they last synced to (see ChangedSince).
  std::uint64_t ChangeStamp() const { return changeStamp_; }
  // True when this transform or any ancestor changed after `stamp`.
  bool ChangedSince(std::uint64_t stamp) const;
  // The global counter behind the stamps.
  static std::uint64_t CurrentStamp() { return globalStamp_; }
  // Marks this transform and its ancestors (and, after a re-parenting, its new ones) as watched: the stamp
  // of their last change is WatchedStamp, so that a subsystem that keeps objects at or below them can tell
  // a frame in which only other transforms changed (the camera, the clouds) without walking its objects.
  void Watch();
  static std::uint64_t WatchedStamp() { return watchedStamp_; }
  // Writes a local pose without marking it changed: for subsystems writing back their own results.
  void SetLocalPoseSilently(Vector3 position, float rotation);

 private:
  friend class GameObject;
  friend class Scene;
  void MarkChanged() {
    changeStamp_ = ++globalStamp_;
    if (watched_) watchedStamp_ = changeStamp_;
  }
  void RemoveChild(Transform* child);

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{};
  float localRotation_ = 0.0f;
  Vector3 localScale_{1.0f, 1.0f, 1.0f};
  std::uint64_t changeStamp_ = 0;
  bool watched_ = false;
  static inline std::uint64_t globalStamp_ = 1;
  static inline std::uint64_t watchedStamp_ = 1;
};

}  // namespace engine
