#include "game/ads/AdActionEvent.h"

#include <algorithm>

namespace game {

void AdActionEvent::Add(const void* owner, AdAction handler) {
  Remove(owner);
  handlers_.emplace_back(owner, std::move(handler));
}

void AdActionEvent::Remove(const void* owner) {
  std::erase_if(handlers_, [owner](const auto& h) { return h.first == owner; });
}

void AdActionEvent::Raise(AdStatus status, const std::string& msg) {
  const auto handlers = handlers_;
  for (const auto& [owner, handler] : handlers) {
    // A handler removed by an earlier one in this raise is not called.
    const bool stillBound =
        std::any_of(handlers_.begin(), handlers_.end(), [owner = owner](const auto& h) { return h.first == owner; });
    if (stillBound) handler(status, msg);
  }
}

}  // namespace game
