#pragma once

#include <functional>
#include <string>

namespace game {

// The outcome of a rewarded video, as the reward event carries it.
enum class AdStatus { Shown = 0, Skipped = 1, Completed = 2, Failed = 3 };

// "Shown", "Skipped", "Completed", "Failed".
std::string AdStatusName(AdStatus status);

// The handler type of the reward event.
using AdAction = std::function<void(AdStatus status, const std::string& msg)>;

}  // namespace game
