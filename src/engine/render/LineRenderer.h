#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

struct Material;

// A polyline through points in the object's local space, with a width that runs linearly from start to
// end, round joins, and a material (tint and optional texture).
class LineRenderer : public Component {
 public:
  using RegistryKind = LineRenderer;  // the painter finds the world's renderers in the scene's list
  void SetPositionCount(int count) { points_.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }
  int PositionCount() const { return static_cast<int>(points_.size()); }
  void SetPosition(int index, Vector3 p) {
    if (index >= 0 && index < PositionCount()) points_[static_cast<std::size_t>(index)] = p;
  }
  Vector3 GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? points_[static_cast<std::size_t>(index)] : Vector3{};
  }
  const std::vector<Vector3>& Points() const { return points_; }

  float startWidth = 0.1f;
  float endWidth = 0.1f;
  std::shared_ptr<Material> material;
  int sortingOrder = 0;

 private:
  std::vector<Vector3> points_;
};

}  // namespace engine
