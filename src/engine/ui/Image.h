#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Sprite;

// A picture filling its RectTransform (or a flat colour without a sprite).
class Image final : public Component {
 public:
  Image() = default;
  explicit Image(std::shared_ptr<Sprite> s, Color c = {}) : sprite(std::move(s)), color(c) {}
  std::shared_ptr<Sprite> sprite;
  Color color;
  bool preserveAspect = false;
  // Whether the image blocks the pointer from widgets and the play area beneath it.
  bool raycastTarget = true;

  void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
  // Where the picture lands in `box`: all of it, or centred at the art's aspect when preserved.
  RectTransform::Rect Fitted(RectTransform::Rect box) const;
};

}  // namespace engine
