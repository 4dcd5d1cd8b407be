/*
 * Checks the replay parser on the frame order it accepts and on how far pointer coordinates may
 * lie outside the window. Each test hands ParseReplay a whole script as text and reads back the
 * events and the error, where an empty error means the script was taken. A refusal names the input
 * line at fault, so the tests match the message as well as the outcome.
 */
#include "app/ReplayScript.h"

#include <gtest/gtest.h>

#include <string>

#include "app/NumberText.h"

namespace {

using app::ParseReplay;
using app::ReplayBounds;
using app::ReplayEvent;

// Frames from 0, several events on one frame in the order written, up to the last frame there is.
TEST(ReplayScript, FramesStartAtZeroMayRepeatAndEndAtTheLastFrame) {
  const std::string last = std::to_string(app::kMaxFrame);
  const app::ReplayParse parsed = ParseReplay(
      "0 press 10 20\n0 move 11 21\n0 release 12 22\n7 key Space\n7 click btn_HomePlay\n" + last + " move 1 1\n");
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.events.size(), 6u);
  const ReplayEvent::Kind kinds[] = {ReplayEvent::Kind::Press, ReplayEvent::Kind::Move,  ReplayEvent::Kind::Release,
                                     ReplayEvent::Kind::Key,   ReplayEvent::Kind::Click, ReplayEvent::Kind::Move};
  const std::int64_t frames[] = {0, 0, 0, 7, 7, app::kMaxFrame};
  for (std::size_t i = 0; i < parsed.events.size(); ++i) {
    EXPECT_EQ(parsed.events[i].kind, kinds[i]) << i;
    EXPECT_EQ(parsed.events[i].frame, frames[i]) << i;
    EXPECT_EQ(parsed.events[i].line, static_cast<int>(i) + 1);
  }
  EXPECT_FLOAT_EQ(parsed.events[2].position.x, 12.0f);

  // rfind with position 0 can match only at the start, which makes this a "begins with" check and
  // leaves the rest of the message open.
  EXPECT_EQ(ParseReplay(std::to_string(app::kMaxFrame + 1) + " move 1 1\n").error.rfind("input:1: the frame", 0), 0u);
  EXPECT_EQ(ParseReplay("1 move 1 1\n0 move 1 1\n").error, "input:2: frames never decrease (0 after 1)");
}

// A pointer may go one window's width or height past each edge and no further; a window that is not
// square tells the two axes apart.
TEST(ReplayScript, PointerCoordinatesReachOneWindowPastEachEdgeAndNoFurther) {
  struct Case {
    const char* at;
    bool taken;
  };
  // For a 300 by 500 window x runs from -300 to 600 and y from -500 to 1000. "0 1000" is taken
  // although 1000 is too far for x, so swapped axes would fail here.
  const Case cases[] = {
      {"-300 0", true},    {"-300.5 0", false}, {"600 0", true},      {"600.01 0", false}, {"0 -500", true},
      {"0 -500.5", false}, {"0 1000", true},    {"0 1000.01", false}, {"-300 1000", true}, {"600 -500", true},
      {"601 0", false},    {"0 1001", false},   {"-301 -500", false},
  };
  const ReplayBounds window{300, 500};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    for (const char* verb : {"press", "move", "release"}) {
      const app::ReplayParse parsed = ParseReplay(std::string("3 ") + verb + " " + c.at + "\n", window);
      EXPECT_EQ(parsed.error.empty(), c.taken) << verb << ": " << parsed.error;
      if (c.taken) {
        ASSERT_EQ(parsed.events.size(), 1u);
      } else {
        EXPECT_NE(parsed.error.find("x from -300 to 600 and y from -500 to 1000"), std::string::npos) << parsed.error;
      }
    }
  }
}

}  // namespace
