/*
 * Ten frames run and are counted with no scene loaded.
 */
#include <gtest/gtest.h>

#include "engine/loop/Engine.h"

TEST(EngineSmoke, RunsFrames) {
  engine::Engine engine;
  for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(engine.time().frameCount, 10);
}
