#pragma once

#include "engine/scene/Delegate.h"

namespace engine::ads {

// A network callback list: handlers are subscribed and unsubscribed by their owner.
template <class... Args>
using AdDelegate = engine::Delegate<Args...>;

}  // namespace engine::ads
