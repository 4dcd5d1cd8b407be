// The coaching as the binary shows it, read from the widget dump: after the lesson of a first launch, a
// first game whose player waits at rest shows the hint; a leaning release while the character is up in
// the air (outside the moment a release throws) shows the sign saying why. Each run stops a little later
// than the last until the sign shows, so the check does not hang on the scene's exact timings.
#include <gtest/gtest.h>

#include <string>

#include "e2e/ProgramRun.h"

namespace e2e {
namespace {

// The lesson of a first launch, as the docs' replay plays it: its pauses wait for the finger, so these
// frames hold whatever the timings inside the lesson.
constexpr const char* kLesson =
    "30 click btn_HomePlay\n"
    "60 press 270 300\n"
    "200 release 270 300\n"
    "400 press 270 300\n"
    "403 move 79 139\n"
    "600 release 79 139\n";
constexpr int kAfterLesson = 800;  // the lesson's slide has landed by then

constexpr const char* kHintPath = "Canvas/Pages/Page_GamePlay/Coaching/txt_CoachingHint";
constexpr const char* kSignPath = "Canvas/Pages/Page_GamePlay/Coaching/txt_ReleaseSign";

nlohmann::json RunTo(TempDir& work, const std::string& replay, int frames) {
  WriteFile(work / "replay.txt", replay);
  const RunResult r = RunProgram({"--headless", "--no-ads", "--data-dir", (work / "data").string(), "--input",
                                  (work / "replay.txt").string(), "--frames", std::to_string(frames), "--state-out",
                                  (work / "state.json").string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return ReadJson(work / "state.json");
}

std::string Shown(const nlohmann::json& state, const std::string& path) {
  for (const auto& w : state["widgets"])
    if (w["path"] == path) return w["text"].get<std::string>();
  return "";
}

TEST(CoachingE2e, AfterTheLessonWaitingAtRestShowsTheHint) {
  bool shown = false;
  for (int frames = kAfterLesson; frames <= kAfterLesson + 600 && !shown; frames += 100) {
    TempDir work;
    const nlohmann::json state = RunTo(work, kLesson, frames);
    ASSERT_EQ(state["score"], 1) << "the lesson did not land by frame " << frames;
    EXPECT_EQ(state["saved"]["isTutorOn"], 0);
    shown = Shown(state, kHintPath) == "Tap once, then slide on the way up";
  }
  EXPECT_TRUE(shown) << "no hint in the ten seconds after the lesson";
}

TEST(CoachingE2e, ALeaningReleaseInTheAirShowsTheSign) {
  // A tap at rest throws the character up; a slide released while it is up does nothing but the sign.
  const int tap = kAfterLesson + 100;
  bool shown = false;
  for (int delay = 6; delay <= 60 && !shown; delay += 6) {
    SCOPED_TRACE(delay);
    const int press = tap + 1 + delay;
    const std::string replay = std::string(kLesson) + std::to_string(tap) + " press 270 300\n" +
                               std::to_string(tap + 1) + " release 270 300\n" + std::to_string(press) +
                               " press 270 300\n" + std::to_string(press + 1) + " move 79 139\n" +
                               std::to_string(press + 2) + " release 79 139\n";
    TempDir work;
    const nlohmann::json state = RunTo(work, replay, press + 4);
    ASSERT_EQ(state["page"], "GamePlay");
    shown = Shown(state, kSignPath) == "Let go while your friend rises";
  }
  EXPECT_TRUE(shown) << "no release in the air showed the sign";
}

}  // namespace
}  // namespace e2e
