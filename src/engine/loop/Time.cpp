/*
 * Answers time queries from the current engine's TimeState, so results follow whichever engine is
 * current, and a call without one throws std::logic_error.
 */
#include "engine/loop/Time.h"

#include "engine/loop/Engine.h"

namespace engine {

namespace {
TimeState& State() { return Engine::Current().time(); }
}  // namespace

float Time::TimeScale() { return State().timeScale; }
// A negative scale becomes 0: scaled time can stop but not run backwards.
void Time::SetTimeScale(float scale) { State().timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::DeltaTime() {
  const TimeState& t = State();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return State().fixedDeltaTime; }
std::int64_t Time::FrameCount() { return State().frameCount; }
double Time::ScaledTime() { return State().scaledTime; }
double Time::UnscaledTime() { return State().unscaledTime; }

}  // namespace engine
