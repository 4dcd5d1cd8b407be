/*
 * Feeds known frame times to app::FrameTimes and checks the JSON summary: first the statistics
 * over a small set, then the cap on kept samples and the effect of clearing.
 */
#include "app/FrameTimes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

nlohmann::json Summary(const app::FrameTimes& times) { return nlohmann::json::parse(times.SummaryJson()); }

TEST(FrameTimes, SumsUpTheFramesWithNearestRankPercentiles) {
  app::FrameTimes times;
  EXPECT_EQ(Summary(times),
            nlohmann::json::parse(R"({"frames":0,"meanMs":0.0,"medianMs":0.0,"p95Ms":0.0,"maxMs":0.0})"))
      << "nothing before the first frame";
  for (int ms = 20; ms >= 1; --ms) times.Add(ms);  // 1 to 20 ms, in no particular order
  const nlohmann::json s = Summary(times);
  EXPECT_EQ(s["frames"], 20);
  EXPECT_DOUBLE_EQ(s["meanMs"].get<double>(), 10.5);
  // Nearest rank picks a real sample: rank 0.5 x 20 = 10 gives 10 ms, where averaging the middle
  // two would give 10.5, and rank 0.95 x 20 = 19 gives 19 ms.
  EXPECT_DOUBLE_EQ(s["medianMs"].get<double>(), 10.0);
  EXPECT_DOUBLE_EQ(s["p95Ms"].get<double>(), 19.0);
  EXPECT_DOUBLE_EQ(s["maxMs"].get<double>(), 20.0);
}

TEST(FrameTimes, KeepsTheNewestFramesAndStartsAfreshWhenCleared) {
  app::FrameTimes times;
  times.Add(100.0);  // a slow first frame, pushed out by the later ones
  // With the slow one this makes kMaxSamples + 10 frames, so the ten oldest must drop out.
  for (std::size_t i = 1; i < app::FrameTimes::kMaxSamples + 10; ++i) times.Add(2.0);
  nlohmann::json s = Summary(times);
  EXPECT_EQ(s["frames"], app::FrameTimes::kMaxSamples);
  EXPECT_DOUBLE_EQ(s["maxMs"].get<double>(), 2.0);
  times.Clear();
  times.Add(5.0);
  s = Summary(times);
  EXPECT_EQ(s["frames"], 1);
  EXPECT_DOUBLE_EQ(s["medianMs"].get<double>(), 5.0);
}

}  // namespace
