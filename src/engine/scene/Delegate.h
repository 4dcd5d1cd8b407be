#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of callbacks, each subscribed and unsubscribed by its owner, so an owner can take its handlers
// off before it goes away.
template <class... Args>
class Delegate {
 public:
  void Subscribe(const void* owner, std::function<void(Args...)> handler) {
    handlers_.emplace_back(owner, std::move(handler));
  }
  void Unsubscribe(const void* owner) {
    std::erase_if(handlers_, [owner](const auto& h) { return h.first == owner; });
  }
  bool Empty() const { return handlers_.empty(); }
  std::size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }
  // Calls the handlers subscribed now; one may unsubscribe others meanwhile.
  void Invoke(Args... args) const {
    const auto handlers = handlers_;
    for (const auto& h : handlers)
      if (std::any_of(handlers_.begin(), handlers_.end(), [&](const auto& k) { return k.first == h.first; }))
        h.second(args...);
  }

 private:
  std::vector<std::pair<const void*, std::function<void(Args...)>>> handlers_;
};

}  // namespace engine
