#include "app/Runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "e2e/ProgramRun.h"

namespace {

int InputErrors(app::Runner& runner) { return nlohmann::json::parse(runner.StateText())["inputErrors"].get<int>(); }

void FeedAndPlay() {
  e2e::TempDir data;
  app::ProgramOptions options;
  options.headless = true;
  options.dataDir = data.Path().string();
  app::Runner runner(options);
  ASSERT_FALSE(runner.Start());
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(runner.Step());

  EXPECT_EQ(runner.Feed("# a replay"), "");
  EXPECT_EQ(runner.Feed("2 click NoSuchButton"), "");  // plays at frame 12
  EXPECT_EQ(runner.Feed("4 fly"),
            "input:3: unknown event 'fly' (press, move, release, click, key, keydown, keyup, pad, axis)");
  EXPECT_EQ(runner.Feed("1 click NoSuchButton"), "input:4: frames never decrease (1 after 2)");
  EXPECT_EQ(runner.Feed("3 click NoSuchButton"), "");  // plays at frame 13

  runner.Step();
  runner.Step();
  EXPECT_EQ(InputErrors(runner), 0);
  runner.Step();
  EXPECT_EQ(InputErrors(runner), 1);
  runner.Step();
  EXPECT_EQ(InputErrors(runner), 2);

  // A line for a frame already run plays at the next one.
  for (int i = 0; i < 5; ++i) runner.Step();
  EXPECT_EQ(runner.Feed("4 click NoSuchButton"), "");
  runner.Step();
  EXPECT_EQ(InputErrors(runner), 3);
  EXPECT_EQ(runner.Finish(), 0);
}

// Lines fed while the game runs (the web page's hook) count their frames from the first line fed, so a
// replay fed line by line plays as it would from the start. A run installs process-wide signal handlers,
// so it runs in a process of its own.
TEST(RunnerFeed, FramesCountFromTheFirstFedLineAndBadLinesAreRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        FeedAndPlay();
        std::_Exit(testing::Test::HasFailure() ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
