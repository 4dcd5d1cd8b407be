#pragma once

#include <optional>

namespace engine::ads {

// One ad of one kind at one network: empty, loading for a while, then ready (or failed back to empty).
class AdSlot {
 public:
  enum class State { Empty, Loading, Ready };

  State GetState() const { return state_; }
  bool Ready() const { return state_ == State::Ready; }
  bool Loading() const { return state_ == State::Loading; }
  // Starts a load that ends `seconds` after `now`, filled or not; ignored while loading or ready.
  bool Load(double now, float seconds, bool fills);
  // Once the load has ended: true when it filled (now ready), false when not (empty again).
  std::optional<bool> Poll(double now);
  // The ready ad is taken for showing.
  void Take() { state_ = State::Empty; }
  void Reset() { state_ = State::Empty; }

 private:
  State state_ = State::Empty;
  double endsAt_ = 0.0;
  bool fills_ = false;
};

}  // namespace engine::ads
