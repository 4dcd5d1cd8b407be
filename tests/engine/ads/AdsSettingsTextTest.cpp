#include <gtest/gtest.h>

#include <string>

#include "engine/ads/AdsSettings.h"

namespace {

using engine::ads::AdsSettings;

// The networks' seed is a 32-bit number: one past either end, or not a whole number, is refused whole.
TEST(AdsSettingsText, TheSeedIsAWholeNumberOf32Bits) {
  struct Case {
    const char* seed;
    bool accepted;
    std::uint32_t value;
  };
  const Case cases[] = {{"0", true, 0},    {"4294967295", true, 4294967295u},
                        {"-1", false, 1},  {"4294967296", false, 1},
                        {"1.5", false, 1}, {"\"7\"", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    AdsSettings s;
    const auto problem = s.LoadText(std::string("{\"seed\": ") + c.seed + ", \"fill\": 0.5}");
    EXPECT_EQ(!problem.has_value(), c.accepted) << problem.value_or("");
    if (problem) {
      EXPECT_EQ(*problem, "seed must be a whole number from 0 to 4294967295");
    }
    EXPECT_EQ(s.seed, c.value);
    EXPECT_DOUBLE_EQ(s.chartboost.fill, c.accepted ? 0.5 : 0.9) << "a refused file changes nothing";
  }
}

}  // namespace
