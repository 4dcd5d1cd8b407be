#include "engine/render/TextureCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>

#include "engine/device/Collector.h"
#include "engine/device/Log.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

constexpr int kMaxSide = 4096;
constexpr float kGrowTolerance = 1.25f;

bool IsSvg(const std::string& file) { return file.ends_with(".svg"); }

bool WithinTolerance(int have, int want) {
  return static_cast<float>(have) <= static_cast<float>(want) * kGrowTolerance &&
         static_cast<float>(want) <= static_cast<float>(have) * kGrowTolerance;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
  collectorHandle_ = Collector::Register([this](std::uint64_t budget) { Release(budget, kCollectIdleFrames); });
}

TextureCache::~TextureCache() {
  Collector::Unregister(collectorHandle_);
  for (auto& [file, list] : entries_)
    for (Entry& e : list) SDL_DestroyTexture(e.tex.texture);
}

TextureCache::Texture TextureCache::Get(const Sprite& sprite, int width, int height) {
  const std::string& file = sprite.File();
  width = std::clamp(width, 1, kMaxSide);
  height = std::clamp(height, 1, kMaxSide);
  auto& list = entries_[file];
  const bool svg = IsSvg(file);
  for (Entry& e : list)
    if (!svg || (WithinTolerance(e.tex.width, width) && WithinTolerance(e.tex.height, height))) {
      e.lastUsed = frame_;
      return e.tex;
    }
  if (failed_.count(file)) return {};
  const Texture tex = Load(file, width, height);
  if (!tex.texture) {
    failed_.insert(file);
    return {};
  }
  list.push_back({tex, frame_});
  return tex;
}

TextureCache::Texture TextureCache::Load(const std::string& file, int width, int height) {
  SDL_Surface* surface = nullptr;
  if (IsSvg(file)) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (rw) {
      surface = IMG_LoadSizedSVG_RW(rw, width, height);
      SDL_RWclose(rw);
    }
  } else {
    surface = IMG_Load(file.c_str());
  }
  if (!surface) {
    Log::Error("Art could not be drawn: " + file + ": " + IMG_GetError());
    return {};
  }
  ++rasterisations_;
  Texture tex{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (tex.texture) SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
  return tex;
}

void TextureCache::EndFrame() {
  ++frame_;
  if (frame_ % 60 == 0) Release(~std::uint64_t{0}, kSelfIdleFrames);
}

int TextureCache::Release(std::uint64_t budgetNanoseconds, std::uint64_t idleFrames) {
  const auto start = std::chrono::steady_clock::now();
  int freed = 0;
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto& list = it->second;
    for (auto e = list.begin(); e != list.end();) {
      if (frame_ - e->lastUsed < idleFrames) {
        ++e;
        continue;
      }
      SDL_DestroyTexture(e->tex.texture);
      e = list.erase(e);
      ++freed;
      const auto spent = std::chrono::steady_clock::now() - start;
      if (static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count()) >=
          budgetNanoseconds)
        return freed;
    }
    it = list.empty() ? entries_.erase(it) : std::next(it);
  }
  return freed;
}

std::size_t TextureCache::TextureCount() const {
  std::size_t n = 0;
  for (const auto& [file, list] : entries_) n += list.size();
  return n;
}

}  // namespace engine
