#pragma once

#include <cstdint>

namespace engine {

// The game clock of the running engine. Scaled time stops when the time scale is 0.
class Time {
 public:
  static float TimeScale();
  static void SetTimeScale(float scale);
  // Scaled seconds of this frame; inside FixedUpdate and fixed-step code, the fixed step length.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static std::int64_t FrameCount();
  static double ScaledTime();
  static double UnscaledTime();
};

// The numbers behind Time, owned by the Engine.
struct TimeState {
  float timeScale = 1.0f;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  int maxFixedStepsPerFrame = 8;
  float maxUnscaledDelta = 0.1f;
  std::int64_t frameCount = 0;
  double scaledTime = 0.0;
  double unscaledTime = 0.0;
  double fixedAccumulator = 0.0;
  bool inFixedStep = false;
};

}  // namespace engine
