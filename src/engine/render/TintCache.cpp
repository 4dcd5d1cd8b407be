/*
 * Keeps tinted copies of textures, keyed by source pointer and packed colour. Get records a tint
 * when first asked for and makes the copy when asked again on a later frame, by the count EndFrame
 * advances. Entries leave when idle, when their source is forgotten or to make room, and their
 * copy is destroyed with them.
 */
#include "engine/render/TintCache.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/render/PlainCopy.h"

namespace engine {

TintCache::~TintCache() {
  for (auto& [key, e] : entries_)
    if (e.tinted) SDL_DestroyTexture(e.tinted);
}

SDL_Texture* TintCache::Get(SDL_Texture* source, const Colour& colour) {
  // The cast keeps a red of 128 or more out of an int's sign bit; {255, 128, 0, 255} packs to
  // 0xFF8000FF.
  const Key key{source, static_cast<std::uint32_t>(colour[0]) << 24 | colour[1] << 16 | colour[2] << 8 | colour[3]};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    if (entries_.size() >= kMaxEntries) DropOldest();
    entries_.emplace(key, Entry{nullptr, frame_});
    return nullptr;
  }
  Entry& e = it->second;
  // A repeat within the same frame still gets none; a failed Make is tried again on a later frame.
  if (!e.tinted && e.lastUsed != frame_) e.tinted = Make(source, colour);
  e.lastUsed = frame_;
  return e.tinted;
}

// The source copied unblended with its tint onto a transparent target: the renderer multiplies each
// channel by the tint, alpha included, and writes the result as it is.
SDL_Texture* TintCache::Make(SDL_Texture* source, const Colour& colour) {
  int w = 0, h = 0;
  SDL_BlendMode blend{};
  if (SDL_QueryTexture(source, nullptr, nullptr, &w, &h) != 0 || SDL_GetTextureBlendMode(source, &blend) != 0)
    return nullptr;
  SDL_Texture* tinted = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!tinted) return nullptr;
  const bool ok = PlainCopy::Draw(renderer_, source, tinted, [&] {
    SDL_SetTextureColorMod(source, colour[0], colour[1], colour[2]);
    SDL_SetTextureAlphaMod(source, colour[3]);
    return SDL_RenderCopy(renderer_, source, nullptr, nullptr) == 0;
  });
  if (!ok) {
    SDL_DestroyTexture(tinted);
    return nullptr;
  }
  SDL_SetTextureBlendMode(tinted, blend);
  return tinted;
}

void TintCache::DropOldest() {
  auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                 [](const auto& x, const auto& y) { return x.second.lastUsed < y.second.lastUsed; });
  if (oldest->second.tinted) SDL_DestroyTexture(oldest->second.tinted);
  entries_.erase(oldest);
}

void TintCache::EndFrame() {
  ++frame_;
  std::erase_if(entries_, [this](auto& kv) {
    // An entry last used in frame 10 goes when the count reaches 70.
    const bool idle = frame_ - kv.second.lastUsed >= kIdleFrames;
    if (idle && kv.second.tinted) SDL_DestroyTexture(kv.second.tinted);
    return idle;
  });
}

void TintCache::Forget(SDL_Texture* source) {
  std::erase_if(entries_, [source](auto& kv) {
    // A later texture may get the same address and would otherwise match these keys.
    const bool match = kv.first.first == source;
    if (match && kv.second.tinted) SDL_DestroyTexture(kv.second.tinted);
    return match;
  });
}

}  // namespace engine
