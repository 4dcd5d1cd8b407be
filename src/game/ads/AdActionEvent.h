#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/ads/AdStatus.h"

namespace game {

// A process-wide event of AdAction handlers. A handler is added and removed by its owner, so an owner
// can take its handler off before it goes away, and adding twice keeps one.
class AdActionEvent {
 public:
  void Add(const void* owner, AdAction handler);
  void Remove(const void* owner);
  bool HasHandlers() const { return !handlers_.empty(); }
  std::size_t HandlerCount() const { return handlers_.size(); }
  // Calls every handler in the order added; handlers may add or remove handlers meanwhile.
  void Raise(AdStatus status, const std::string& msg);

 private:
  std::vector<std::pair<const void*, AdAction>> handlers_;
};

}  // namespace game
