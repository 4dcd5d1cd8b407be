#pragma once

#include "engine/scene/Math.h"

// Where a stage's parts stand in its own space: the band at y = 0 between the arm tips.
namespace scene::stage {

inline constexpr float kArmTipX = 1.05f;
inline constexpr float kFrameCentreY = -0.77f;             // the frame art's centre, below the arm tips
inline constexpr float kFrameFootY = -1.72f;               // where the frame stands on its post
inline constexpr float kCapCentreY = kFrameFootY - 0.12f;  // the post's cap, under the frame's foot
// The drawn sizes of the frame's and the cap's art.
inline constexpr engine::Vector2 kFrameArt{2.5f, 1.9f};
inline constexpr engine::Vector2 kCapArt{1.6f, 0.3f};

}  // namespace scene::stage
