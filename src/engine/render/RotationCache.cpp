/*
 * Keeps a map from source texture, size, angle, pivot and flip to a pre-turned copy. Get counts
 * consecutive frames per entry against a frame counter that EndFrame advances, so EndFrame must
 * run once after each frame's drawing. The map owns the copies, so whatever removes an entry
 * destroys its texture first. Tint is not in the key: callers set it on the returned texture
 * before each draw.
 */
#include "engine/render/RotationCache.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/PlainCopy.h"

namespace engine {

namespace {
constexpr double kStepsPerDegree = 2.0;
}  // namespace

RotationCache::~RotationCache() {
  for (auto& [key, e] : entries_)
    if (e.rotated.texture) SDL_DestroyTexture(e.rotated.texture);
}

RotationCache::Rotated RotationCache::Get(SDL_Texture* source, int width, int height, double degrees, float pivotX,
                                          float pivotY, int flip) {
  // The remainder folds whole turns together: 350 and -10 degrees both give step -20.
  const int step = static_cast<int>(std::lround(std::remainder(degrees, 360.0) * kStepsPerDegree));
  const Key key{
      source, width, height, step, static_cast<int>(std::lround(pivotX)), static_cast<int>(std::lround(pivotY)), flip};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    if (entries_.size() >= kMaxEntries) DropOldest();
    entries_.emplace(key, Entry{{}, frame_, 0});
    return {};
  }
  Entry& e = it->second;
  // Only art at rest, at one angle for several frames running, is worth a copy: one costs several turned
  // draws to make, and art that turns slowly or swings back through an angle draws it a few times only.
  if (e.lastUsed != frame_) e.steadyFrames = e.lastUsed + 1 == frame_ ? e.steadyFrames + 1 : 0;
  // An angle first asked for in frame 10 reaches a count of 4 in frame 14, when the copy is made;
  // further calls within one frame don't count. A failed Make leaves the texture null, so the next
  // steady call tries again.
  if (!e.rotated.texture && e.steadyFrames >= kSteadyFrames)
    e.rotated = Make(source, width, height, step / kStepsPerDegree, pivotX, pivotY, flip);
  e.lastUsed = frame_;
  return e.rotated;
}

RotationCache::Rotated RotationCache::Make(SDL_Texture* source, int width, int height, double degrees, float pivotX,
                                           float pivotY, int flip) {
  // The rotated corners around the pivot give the copy's size and where the pivot lands in it.
  const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  const double w = width, h = height;
  const std::pair<double, double> corners[] = {{0.0, 0.0}, {w, 0.0}, {0.0, h}, {w, h}};
  for (const auto& [x, y] : corners) {
    const double dx = x - pivotX, dy = y - pivotY;
    const double rx = dx * c - dy * s, ry = dx * s + dy * c;
    minX = std::min(minX, rx), maxX = std::max(maxX, rx), minY = std::min(minY, ry), maxY = std::max(maxY, ry);
  }
  Rotated r;
  // Two extra pixels leave a one-pixel margin around the art. For 100 x 50 turned 30 degrees about
  // its centre, the extents are 111.6 x 93.3, giving 114 x 96 with the pivot at (56.8, 47.65).
  r.width = static_cast<int>(std::ceil(maxX - minX)) + 2;
  r.height = static_cast<int>(std::ceil(maxY - minY)) + 2;
  r.pivotX = static_cast<float>(1.0 - minX);
  r.pivotY = static_cast<float>(1.0 - minY);
  r.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, r.width, r.height);
  if (!r.texture) return {};
  const SDL_FRect dst{r.pivotX - pivotX, r.pivotY - pivotY, static_cast<float>(width), static_cast<float>(height)};
  const SDL_FPoint centre{pivotX, pivotY};
  const bool ok = PlainCopy::Draw(renderer_, source, r.texture, [&] {
    return SDL_RenderCopyExF(renderer_, source, nullptr, &dst, degrees, &centre, static_cast<SDL_RendererFlip>(flip)) ==
           0;
  });
  if (!ok) {
    SDL_DestroyTexture(r.texture);
    return {};
  }
  SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
  return r;
}

// The map must not be empty, or the end iterator would be dereferenced.
void RotationCache::DropOldest() {
  auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                 [](const auto& x, const auto& y) { return x.second.lastUsed < y.second.lastUsed; });
  if (oldest->second.rotated.texture) SDL_DestroyTexture(oldest->second.rotated.texture);
  entries_.erase(oldest);
}

void RotationCache::EndFrame() {
  ++frame_;
  std::erase_if(entries_, [this](auto& kv) {
    // An entry last used in frame 10 goes when the counter reaches 40.
    const bool idle = frame_ - kv.second.lastUsed >= kIdleFrames;
    if (idle && kv.second.rotated.texture) SDL_DestroyTexture(kv.second.rotated.texture);
    return idle;
  });
}

// Keys hold bare pointers, so a new texture at a reused address would otherwise match an old copy.
void RotationCache::Forget(SDL_Texture* source) {
  std::erase_if(entries_, [source](auto& kv) {
    const bool match = std::get<0>(kv.first) == source;
    if (match && kv.second.rotated.texture) SDL_DestroyTexture(kv.second.rotated.texture);
    return match;
  });
}

}  // namespace engine
