/*
 * Times a pretend load against the caller's clock: Load fixes both end and outcome, and Poll
 * reports that outcome once.
 */
#include "engine/ads/AdSlot.h"

namespace engine::ads {

bool AdSlot::Load(double now, float seconds, bool fills) {
  if (state_ != State::Empty) return false;
  state_ = State::Loading;
  endsAt_ = now + seconds;
  fills_ = fills;
  return true;
}

std::optional<bool> AdSlot::Poll(double now) {
  // The tiny slack absorbs rounding when now lands just short of endsAt_.
  if (state_ != State::Loading || now + 1e-9 < endsAt_) return std::nullopt;
  state_ = fills_ ? State::Ready : State::Empty;
  return fills_;
}

}  // namespace engine::ads
