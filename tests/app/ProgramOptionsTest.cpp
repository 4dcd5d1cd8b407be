/*
 * Runs app::ParseCommandLine on argument lists and checks which window sizes it takes: a taken
 * size must come back in the options, a refused one must give exit code 2 and an error that names
 * the option.
 */
#include "app/ProgramOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::CommandLine;
using app::ProgramOptions;

// The argv pointers point into args, which must outlive the parse; the first entry fills the
// program name's place.
CommandLine Parse(const std::vector<std::string>& args, ProgramOptions& options) {
  std::vector<const char*> argv{"tolvane"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options);
}

// Each bound of --window, on it and one step past it: the sides from 64 to 8192, and 8192 x 4096
// pixels in all either way round.
TEST(ProgramOptions, TheWindowIsTakenUpToEachCapAndRefusedOnePixelPast) {
  struct Case {
    const char* window;
    bool taken;
  };
  // 8192x4097 keeps both sides in range and fails on the total alone, 8192 pixels over the
  // 33554432 allowed, while 8193x64 fails on its side alone.
  const Case cases[] = {
      {"64x64", true},      {"63x64", false},     {"64x63", false},    {"8192x4096", true}, {"4096x8192", true},
      {"8192x4097", false}, {"4097x8192", false}, {"8193x64", false},  {"64x8193", false},  {"8192x64", true},
      {"64x8192", true},    {"4095x8192", true},  {"8192x4095", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    ProgramOptions options;
    const CommandLine result = Parse({"--headless", "--window", c.window}, options);
    if (!c.taken) {
      EXPECT_EQ(result.exitCode, 2);
      EXPECT_NE(result.error.find("--window wants WxH"), std::string::npos) << result.error;
      continue;
    }
    ASSERT_EQ(result.exitCode, CommandLine::kRun) << result.error;
    // Comparing the rebuilt text also catches width and height swapped, as 4096x8192 would show.
    EXPECT_EQ(std::to_string(options.width) + "x" + std::to_string(options.height), c.window);
    EXPECT_TRUE(options.windowGiven);
  }
}

}  // namespace
