#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PresentationScene.h"
#include "engine/loop/Time.h"

namespace {

using presentation_test::PresentationScene;

constexpr double kGrantedAt = 1'700'000'000.0;

class PresentationPassive : public ::testing::Test {
 protected:
  // Starts the scene `secondsSinceGrant` after a boost was granted, as a launch would.
  void LaunchAfter(int secondsSinceGrant, int active = 1) {
    // The clock and the record must be set before Start, because the countdown takes its first
    // value there.
    s.engine.clock().SetFixed(kGrantedAt + secondsSinceGrant);
    s.data->Data.AdisCharUpg = active;
    s.data->Data.AdCharUpgTime = static_cast<int>(kGrantedAt);
    s.assets->go_Passive->SetActive(active == 1);
    s.assets->lbl_PassiveCountdown->SetText("untouched");
    s.Start();
    s.Frames(30);  // check in the middle of each second, away from the boundaries
  }
  void Seconds(int n) { s.Frames(n * 60); }
  std::string Text() const { return s.assets->lbl_PassiveCountdown->GetText(); }

  PresentationScene s;
};

TEST_F(PresentationPassive, CountsDownFromThirtyMinutesAndEndsTheBoostAfterOneSecondLeft) {
  LaunchAfter(0);
  EXPECT_EQ(Text(), "30:00");
  Seconds(1);
  EXPECT_EQ(Text(), "29:59");
  // With the half second from LaunchAfter, 1735.5 s have now run, so 1800 - 1735 = 65 s are left,
  // shown as 01:05.
  Seconds(1734);
  EXPECT_EQ(Text(), "01:05");
  Seconds(64);
  EXPECT_EQ(Text(), "00:01");
  EXPECT_EQ(s.data->GetInt("AdisCharUpg"), 1);
  Seconds(1);
  EXPECT_EQ(s.data->GetInt("AdisCharUpg"), 0) << "the boost ends";
  EXPECT_EQ(s.data->GetInt("AdCharUpgTime"), static_cast<int>(kGrantedAt)) << "the grant time is kept";
  EXPECT_FALSE(s.assets->go_Passive->ActiveSelf()) << "the indicator hides";
  Seconds(3);
  EXPECT_EQ(Text(), "00:01") << "never set to 00:00";
}

TEST_F(PresentationPassive, ResumesFromTheClockAtLaunch) {
  // Minutes and seconds each carry the sign: 1800 - 1865 = -65 splits into -1 and -5.
  struct Case {
    int sinceGrant;
    std::string first;
    int secondsToEnd;
  };
  // Past the duration the text goes negative (the ad manager clears such a boost at start-up).
  const std::vector<Case> cases = {
      {1000, "13:20", 800}, {1735, "01:05", 65}, {1800, "00:00", 1}, {1801, "00:-01", 1}, {1865, "-01:-05", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sinceGrant << " s after the grant");
    PresentationScene fresh;
    fresh.engine.clock().SetFixed(kGrantedAt + c.sinceGrant);
    fresh.data->Data.AdisCharUpg = 1;
    fresh.data->Data.AdCharUpgTime = static_cast<int>(kGrantedAt);
    fresh.Start();
    EXPECT_EQ(fresh.assets->lbl_PassiveCountdown->GetText(), c.first);
    // With 800 s left, 799 * 60 + 30 = 47970 frames stop half a second before the end, and the
    // next 31 go one frame past it.
    fresh.Frames((c.secondsToEnd - 1) * 60 + 30);
    EXPECT_EQ(fresh.data->GetInt("AdisCharUpg"), 1);
    fresh.Frames(31);
    EXPECT_EQ(fresh.data->GetInt("AdisCharUpg"), 0);
  }
}

// A grant stamped later than the clock now reads (the clock set back, or a grant made under the clock
// that stops at 2038) counts from now: never more than the boost's full length.
TEST_F(PresentationPassive, AGrantLaterThanTheClockCountsFromNow) {
  struct Case {
    const char* name;
    double grantedAt;
    double clock;
    const char* first;
  };
  const Case cases[] = {
      {"the clock set back a year", kGrantedAt, kGrantedAt - 365.0 * 86400, "30:00"},
      {"granted at the 2038 stop, run on the real clock", 2147483647.0, kGrantedAt, "30:00"},
      {"the clock forward a minute", kGrantedAt, kGrantedAt + 60, "29:00"},
      {"the clock before 1970", kGrantedAt, -315619199.0, "30:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PresentationScene fresh;
    fresh.engine.clock().SetFixed(c.clock);
    fresh.data->Data.AdisCharUpg = 1;
    fresh.data->Data.AdCharUpgTime = static_cast<int>(c.grantedAt);
    fresh.Start();
    EXPECT_EQ(fresh.assets->lbl_PassiveCountdown->GetText(), c.first);
  }
}

// The clock as the saved times hold it: from 0 to the last second of 2038.
TEST_F(PresentationPassive, TheClockIsReadWithinTheRangeOfTheSavedTimes) {
  const std::pair<double, int> cases[] = {
      {-315619199.0, 0},          {-0.5, 0},          {0.999, 0}, {kGrantedAt + 0.7, 1700000000},
      {2147483647.9, 2147483647}, {4.0e9, 2147483647}};
  for (const auto& [clock, read] : cases) {
    s.engine.clock().SetFixed(clock);
    EXPECT_EQ(s.settings->CurrentTime(), read) << clock;
  }
}

TEST_F(PresentationPassive, NoBoostNoCountdown) {
  LaunchAfter(0, 0);
  Seconds(2);
  EXPECT_EQ(Text(), "untouched");
}

TEST_F(PresentationPassive, ACountdownStandsStillWhileTimeIsStopped) {
  LaunchAfter(0);
  Seconds(2);
  engine::Time::SetTimeScale(0.0f);
  Seconds(5);
  EXPECT_EQ(Text(), "29:58");
  engine::Time::SetTimeScale(2.0f);
  Seconds(2);
  // 0.5 s, 2 s and 2 * 2 s make 6.5 s of scaled time, so 1794 s are left.
  EXPECT_EQ(Text(), "29:54") << "scaled time runs faster than the clock";
}

}  // namespace
