/*
 * Shrinks a box to the sprite's proportions and centres the result, or returns it whole when there
 * are none to keep.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/Sprite.h"

namespace engine {

RectTransform::Rect Image::Fitted(RectTransform::Rect box) const {
  if (!preserveAspect || !sprite || sprite->PixelWidth() <= 0 || sprite->PixelHeight() <= 0) return box;
  const float aspect = sprite->PixelWidth() / sprite->PixelHeight();
  // Square art in a 200 x 100 box: w = min(200, 100) = 100, h = 100, shifted right by 50.
  const float w = std::min(box.w, box.h * aspect), h = w / aspect;
  return {box.x + (box.w - w) * 0.5f, box.y + (box.h - h) * 0.5f, w, h};
}

}  // namespace engine
