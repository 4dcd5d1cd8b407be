#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class Sprite;

// Draws a sprite at its object's pose; world size from the art (100 px per unit) times the lossy scale,
// or `drawSize` when set (non-zero).
class SpriteRenderer : public Component {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::shared_ptr<Sprite> s) : sprite(std::move(s)) {}
  std::shared_ptr<Sprite> sprite;
  Color color;
  bool flipX = false;
  bool flipY = false;
  int sortingOrder = 0;
  Vector2 drawSize{};  // world units; zero: from the art
  // Repeats the art along x instead of stretching it (for long strips such as the sea).
  bool tileX = false;

  void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
};

}  // namespace engine
