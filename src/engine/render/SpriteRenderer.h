#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class Sprite;

// Draws a sprite at its object's pose (the sprite's pivot on the object's position, turned by its
// rotation): world size from the art (100 px per unit), or `drawSize` when set (non-zero), times the
// lossy scale; a negative scale flips like flipX/flipY. Renderers draw by sortingOrder, lowest first;
// equal orders in hierarchy order (depth first, parents before children, earlier siblings first).
class SpriteRenderer final : public Component {
 public:
  using RegistryKind = SpriteRenderer;  // the painter finds the world's renderers in the scene's list
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::shared_ptr<Sprite> s) : sprite(std::move(s)) {}
  std::shared_ptr<Sprite> sprite;
  Color color;
  bool flipX = false;
  bool flipY = false;
  int sortingOrder = 0;
  Vector2 drawSize{};  // world units; zero: from the art
  // Repeats the art along x instead of stretching it (for long strips such as the sea): tiles keep the
  // art's aspect at the drawn height, the last one cut.
  bool tileX = false;
  // Stretches the art over the camera's whole view whatever its shape (a backdrop such as the sky).
  bool fillView = false;

  void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
};

}  // namespace engine
