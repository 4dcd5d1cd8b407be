// End-to-end tests of the program: the binary runs headless with replays, and its state dump, exit code,
// standard error and data folder are checked from outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/ProgramRun.h"

namespace e2e {
namespace {

// Gestures in pixels of the 540 x 960 window, origin bottom left. A pump and a slide into the second
// stage of a fresh layout: a tap jumps from rest, and as the character rises in the band again the finger
// presses, drags 138 left and 145 down (touch angle 46.5 degrees, strength 0.87) and lets go.
constexpr const char* kStartFromHome = "30 click btn_HomePlay\n";
constexpr const char* kPumpAndSlide =
    "200 press 270 480\n"
    "202 release 270 480\n"
    "247 press 270 480\n"
    "250 move 132 335\n"
    "253 release 132 335\n";
// A weak slide (touch angle 68 degrees, strength 0.44) that comes down in the sea.
constexpr const char* kShortSlide =
    "200 press 270 480\n"
    "205 move 210 330\n"
    "210 release 210 330\n";

class ProgramE2e : public ::testing::Test {
 protected:
  std::string Data() const { return data_.Path().string(); }
  std::string StateFile() const { return (work_ / "state.json").string(); }
  std::string Replay(const std::string& text) {
    const auto path = work_ / ("replay" + std::to_string(++replays_) + ".txt");
    WriteFile(path, text);
    return path.string();
  }
  // A headless run on the prepared data folder with this replay; returns the state dump.
  nlohmann::json Play(const std::string& replay, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--headless", "--no-ads",     "--data-dir",  Data(),
                                  "--input",    Replay(replay), "--state-out", StateFile()};
    args.insert(args.end(), extra.begin(), extra.end());
    last_ = RunProgram(args);
    EXPECT_EQ(last_.exitCode, 0) << last_.err;
    return ReadJson(StateFile());
  }
  void StartAfterTutorial() { PrepareSave(data_.Path(), TutorialDoneRecord()); }

  TempDir data_;
  TempDir work_;
  RunResult last_;
  int replays_ = 0;
};

TEST_F(ProgramE2e, APumpAndASlideScoreOneAndSaveTheHighScore) {
  StartAfterTutorial();
  const nlohmann::json state = Play(std::string(kStartFromHome) + kPumpAndSlide, {"--frames", "500"});
  ASSERT_TRUE(state.is_object()) << last_.err;
  EXPECT_EQ(state["page"], "GamePlay");
  EXPECT_EQ(state["score"], 1);
  EXPECT_EQ(state["saved"]["HighScore"], 1);
  EXPECT_EQ(state["saved"]["isTutorOn"], 0);
  EXPECT_EQ(state["run"]["landings"], 1);
  EXPECT_EQ(state["run"]["bestScore"], 1);
  EXPECT_EQ(state["run"]["frames"], 500);
  EXPECT_EQ(state["inputErrors"], 0);
  // The summary line of a headless run.
  EXPECT_NE(last_.out.find("500 frames"), std::string::npos) << last_.out;
  EXPECT_NE(last_.out.find("best score 1"), std::string::npos) << last_.out;
}

// A first launch with the tutorial followed to the letter, whatever the moment Play is pressed: hold,
// let go at the pause of step 2, at the pause of step 4 press and lean the arrow into the counted tilt
// (touch angle 40.4 degrees, a guide angle of -49.6) and hold, let go at the pause of step 6. Each
// release comes a good while after its pause began; the pauses wait for it.
TEST_F(ProgramE2e, TheTutorialFollowedByItsPanelsLandsAndSwitchesItselfOff) {
  for (int seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    const int play = 30 + 5 * (seed - 1);
    auto at = [play](int after) { return std::to_string(play + after); };
    const std::string replay = at(0) + " click btn_HomePlay\n" + at(30) + " press 270 480\n" + at(120) +
                               " release 270 480\n" + at(190) + " press 270 480\n" + at(195) + " move 75 314\n" +
                               at(290) + " release 75 314\n";
    TempDir firstLaunch;
    last_ =
        RunProgram({"--headless", "--no-ads", "--seed", std::to_string(seed), "--data-dir", firstLaunch.Path().string(),
                    "--input", Replay(replay), "--state-out", StateFile(), "--frames", std::to_string(play + 600)});
    ASSERT_EQ(last_.exitCode, 0) << last_.err;
    const nlohmann::json state = ReadJson(StateFile());
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["page"], "GamePlay");
    EXPECT_EQ(state["score"], 1);
    EXPECT_EQ(state["run"]["landings"], 1);
    EXPECT_EQ(state["saved"]["isTutorOn"], 0);
    EXPECT_EQ(state["inputErrors"], 0);
  }
}

TEST_F(ProgramE2e, AMissEndsOnTheGameOverPageWithNoCoins) {
  StartAfterTutorial();
  const nlohmann::json state = Play(std::string(kStartFromHome) + kShortSlide, {"--frames", "1500"});
  ASSERT_TRUE(state.is_object()) << last_.err;
  EXPECT_EQ(state["page"], "GameOver");
  EXPECT_EQ(state["score"], 0);
  EXPECT_EQ(state["saved"]["Coins"], 0);
  EXPECT_EQ(state["saved"]["HighScore"], 0);
  EXPECT_EQ(state["run"]["games"], 1);
  EXPECT_EQ(state["run"]["landings"], 0);
}

TEST_F(ProgramE2e, PauseAndResumeByButtonOrEscape) {
  struct Case {
    const char* name;
    const char* events;
    const char* page;
    float timeScale;
  };
  // The game starts at the starting speed 1.2; pausing stops time and resuming restores that speed.
  const Case cases[] = {
      {"pause button", "100 click btn_Pause\n", "Pause", 0.0f},
      {"pause then resume", "100 click btn_Pause\n150 click btn_PauseResume\n", "GamePlay", 1.2f},
      {"Escape", "100 key Escape\n", "Pause", 0.0f},
      {"Escape twice", "100 key Escape\n150 key Escape\n", "GamePlay", 1.2f},
  };
  StartAfterTutorial();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nlohmann::json state = Play(std::string(kStartFromHome) + c.events, {"--frames", "200"});
    ASSERT_TRUE(state.is_object()) << last_.err;
    EXPECT_EQ(state["page"], c.page);
    EXPECT_NEAR(state["timeScale"].get<double>(), c.timeScale, 1e-6);
    EXPECT_EQ(state["inputErrors"], 0);
  }
}

// Without the pointer: the upgrades page opened and left, a game started from the home page, a pump and
// a slide landed (as kPumpAndSlide: a tap, then the aim swung for 26 frames to 43 degrees, strength 0.87,
// and let go as the rubber throws the character up again) and the game paused and resumed, by keys and
// by pad.
TEST_F(ProgramE2e, KeysOrAPadAlonePlayFromTheHomePage) {
  struct Case {
    const char* name;
    const char* events;
  };
  const Case cases[] = {
      {"keys",
       "20 key DownArrow\n22 key DownArrow\n24 key Return\n"  // focus on UPGRADES and open it
       "40 key Escape\n50 key Return\n"                       // back home, PLAY
       "200 keydown Space\n202 keyup Space\n224 keydown Space\n225 keydown RightArrow\n251 keyup RightArrow\n"
       "253 keyup Space\n"
       "420 key Escape\n440 key Escape\n"},
      {"pad",
       "20 pad dpdown down\n21 pad dpdown up\n22 pad dpdown down\n23 pad dpdown up\n24 pad a down\n25 pad a up\n"
       "40 pad b down\n41 pad b up\n50 pad a down\n51 pad a up\n"
       "200 pad a down\n202 pad a up\n224 pad a down\n225 axis leftx 1\n251 axis leftx 0\n253 pad a up\n"
       "420 pad start down\n421 pad start up\n440 pad start down\n441 pad start up\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAfterTutorial();
    const nlohmann::json state = Play(c.events, {"--frames", "500"});
    ASSERT_TRUE(state.is_object()) << last_.err;
    EXPECT_EQ(state["score"], 1);
    EXPECT_EQ(state["page"], "GamePlay");
    EXPECT_NEAR(state["timeScale"].get<double>(), 1.21, 1e-6) << "resumed at the speed after one landing";
    EXPECT_EQ(state["saved"]["HighScore"], 1);
    EXPECT_EQ(state["inputErrors"], 0);
  }
}

TEST_F(ProgramE2e, SoundsSwitchedOffStayOffAfterARestart) {
  nlohmann::json state = Play("30 click btn_HomeSettings\n60 click btn_Sounds\n90 click btn_SettingsBack\n");
  ASSERT_TRUE(state.is_object()) << last_.err;
  EXPECT_EQ(state["saved"]["isSoundsOn"], 0);
  EXPECT_EQ(state["saved"]["isMusicOn"], 1);
  EXPECT_EQ(state["page"], "Home");

  // A second launch on the same data folder reads the switch back, and the rest of the record with it.
  last_ = RunProgram({"--headless", "--no-ads", "--frames", "30", "--data-dir", Data(), "--state-out", StateFile()});
  ASSERT_EQ(last_.exitCode, 0) << last_.err;
  state = ReadJson(StateFile());
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["saved"]["isSoundsOn"], 0);
  EXPECT_EQ(state["saved"]["isTutorOn"], 1);
}

// One line on standard error, shown as a terminal can take it: no control characters or stray bytes.
void ExpectOneCleanLine(const RunResult& r) {
  const std::vector<std::string> lines = r.ErrLines();
  ASSERT_EQ(lines.size(), 1u) << r.err;
  const std::string& line = lines[0];
  EXPECT_LT(line.size(), 240u) << line;
  for (char c : line) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << line;
}

TEST_F(ProgramE2e, AMalformedReplayStopsTheProgramBeforeTheGameStarts) {
  struct Case {
    std::string text;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"frame press 10 10\n", 1, "the frame must be a whole number"},
      {"# a comment\n\n10 press 10\n", 3, "press wants two numbers"},
      {"10 press 10 10 10\n", 1, "unexpected '10'"},
      {"10 jump\n", 1, "unknown event 'jump'"},
      {"10 click\n", 1, "click wants a button name"},
      {"-5 key Space\n", 1, "the frame must be a whole number"},
      {"20 click btn_HomePlay\n10 click btn_Pause\n", 2, "frames never decrease"},
      {"10 move x y\n", 1, "move wants two numbers"},
      {"9223372036854775807 press 10 10\n", 1, "from 0 to 1000000000000000"},
      {"99999999999999999999 press 10 10\n", 1, "from 0 to 1000000000000000"},
      {"10 press 1e300 10\n", 1, "x from -540 to 1080"},
      {"10 press 10 -1e300\n", 1, "y from -960 to 1920"},
      {"10 release nan 10\n", 1, "release wants two numbers"},
      {"10 move 10 inf\n", 1, "move wants two numbers"},
      {"10 press 1621 10\n", 1, "got '1621 10'"},
      {std::string("10 \x1b[31mred\x07\x00\xff\n", 15), 1, "unknown event '\\x1B[31mred\\x07\\x00\\xFF'"},
      {std::string(5000, '\x01') + "\n", 1, "..."},
      {"10 keydown\n", 1, "keydown wants a key name"},
      {"10 keydown space\n", 1, "'space' is not a key name"},
      {"10 keyup Space Return\n", 1, "unexpected 'Return' after keyup Space"},
      {"10 key Foo\n", 1, "'Foo' is not a key name"},
      {"10 pad a\n", 1, "pad wants a button and down or up"},
      {"10 pad z down\n", 1, "'z' is not a pad button"},
      {"10 pad a pressed\n", 1, "pad wants down or up after the button, got 'pressed'"},
      {"10 axis leftx\n", 1, "axis leftx wants a value from -1 to 1"},
      {"10 axis stick 0.5\n", 1, "'stick' is not a pad axis"},
      {"10 axis lefty 1.5\n", 1, "axis lefty wants a value from -1 to 1, got '1.5'"},
      {"10 keydown Space\n20 axis leftx nan\n", 2, "got 'nan'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const std::string state = StateFile() + ".malformed";
    const RunResult r =
        RunProgram({"--headless", "--data-dir", Data(), "--input", Replay(c.text), "--state-out", state});
    EXPECT_EQ(r.exitCode, 2);
    ExpectOneCleanLine(r);
    EXPECT_EQ(r.err.rfind("input:" + std::to_string(c.line) + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // Nothing ran: no summary, no state dump, no saved game.
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists(state));
    EXPECT_FALSE(std::filesystem::exists(data_ / "store.json"));
  }
}

TEST_F(ProgramE2e, AReplayMayStartWithAByteOrderMarkAndRunsToItsLastEventHoweverLate) {
  StartAfterTutorial();
  // Past the ten simulated minutes a run with no end of its own stops at.
  const nlohmann::json state = Play(
      "\xEF\xBB\xBF"
      "30 click btn_HomePlay\n40000 move 10 10\n");
  ASSERT_TRUE(state.is_object()) << last_.err;
  EXPECT_EQ(state["run"]["frames"], 40001);
  EXPECT_GT(state["run"]["simSeconds"].get<double>(), 600.0);
  EXPECT_EQ(state["inputErrors"], 0);
  EXPECT_EQ(state["page"], "GamePlay");
}

TEST_F(ProgramE2e, AReplayThatIsNotAReadableFileIsRefused) {
  std::filesystem::create_directories(work_ / "folder");
  for (const std::string& path : {(work_ / "folder").string(), (work_ / "missing.txt").string()}) {
    SCOPED_TRACE(path);
    const RunResult r = RunProgram({"--headless", "--data-dir", Data(), "--input", path});
    EXPECT_EQ(r.exitCode, 2);
    ExpectOneCleanLine(r);
    EXPECT_EQ(r.err.rfind("input:0: ", 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(ProgramE2e, AClickOnAHiddenButtonIsReportedAndCountedWhileTheRunGoesOn) {
  // Line 2 and line 4 name buttons that are not visible at their frame; the rest plays on.
  const nlohmann::json state = Play(
      "# from the home page\n"
      "10 click btn_PauseResume\n"
      "30 click btn_HomePlay\n"
      "60 click btn_NoSuchButton\n"
      "90 click btn_Pause\n");
  ASSERT_TRUE(state.is_object()) << last_.err;
  EXPECT_EQ(state["inputErrors"], 2);
  EXPECT_EQ(state["page"], "Pause");
  const std::vector<std::string> lines = last_.ErrLines();
  ASSERT_EQ(lines.size(), 2u) << last_.err;
  EXPECT_EQ(lines[0].rfind("input:2: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("btn_PauseResume"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind("input:4: ", 0), 0u) << lines[1];
}

// Simulated time stands still while the game is paused, yet a run of --seconds still ends: once it has
// stood paused for as long as it was to last (a game paused at frame 100 of a 5 s run stops at frame 400).
TEST_F(ProgramE2e, ARunOfSecondsEndsWhileTheGameStaysPaused) {
  StartAfterTutorial();
  const nlohmann::json state = Play("30 key Return\n100 key Escape\n", {"--seconds", "5"});
  ASSERT_TRUE(state.is_object()) << last_.err;
  EXPECT_EQ(state["page"], "Pause");
  EXPECT_EQ(state["timeScale"], 0);
  EXPECT_NEAR(state["run"]["frames"].get<double>(), 400, 2);
  EXPECT_LT(state["run"]["simSeconds"].get<double>(), 2.5);
}

TEST(ProgramCommandLine, BadArgumentsExitWithCodeTwoAndOneCleanLine) {
  TempDir work;
  std::filesystem::create_directories(work / "folder");
  const std::string shot = (work / "shot.png").string();
  const std::vector<std::vector<std::string>> cases = {
      {"--frames", "-1"},
      {"--frames", "ten"},
      {"--frames", "99999999999999999999"},
      {"--frames", "1e3"},
      {"--seconds", "5", "--frames", "5"},
      {"--seconds", "nan"},
      {"--seconds", "inf"},
      {"--seconds", "-1"},
      {"--window", "10x10"},
      {"--window", "540by960"},
      {"--window", "16000x16000", "--screenshot", shot},
      {"--window", "8192x8192"},
      {"--window", "99999999999x960"},
      {"--at-frame", "3"},
      {"--at-frame", "-2", "--screenshot", shot},
      {"--ads-fill", "2"},
      {"--ads-fill", "nan"},
      {"--seed", "-1"},
      {"--data-dir", ""},
      {"--state-out", (work / "missing/state.json").string()},
      {"--state-out", (work / "folder").string()},
      {"--screenshot", (work / "missing/shot.png").string()},
      {"--no-such-option"},
      {"--frames", "\x1b[2J\x1b[31mred\x07"},
      {"--\x1b]0;title\x07"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    std::vector<std::string> all{"--headless", "--data-dir", (work / "data").string()};
    all.insert(all.end(), args.begin(), args.end());
    const RunResult r = RunProgram(all);
    EXPECT_EQ(r.exitCode, 2);
    ExpectOneCleanLine(r);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists(shot));
  }
}

TEST(ProgramCommandLine, TheHelpSaysTheCaps) {
  const RunResult r = RunProgram({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("each side 64 to 8192, at most 8192x4096 pixels in all"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("0 to 1000000000000000"), std::string::npos) << r.out;
}

TEST(ProgramCommandLine, AHeadlessRunOfSixHundredFramesEndsWithItsSummary) {
  TempDir data;
  const RunResult r = RunProgram({"--headless", "--frames", "600", "--data-dir", data.Path().string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind("tolvane: 600 frames, ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("page Home"), std::string::npos) << r.out;
}

// Width and height from a PNG's header chunk.
std::pair<int, int> PngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  auto be32 = [&bytes](std::size_t at) {
    int v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

TEST(ProgramCommandLine, AScreenshotIsAPngOfTheWindowSize) {
  struct Case {
    std::vector<std::string> args;
    int width;
    int height;
  };
  const Case cases[] = {{{}, 540, 960}, {{"--window", "360x640"}, 360, 640}, {{"--at-frame", "5"}, 540, 960}};
  TempDir work;
  for (const Case& c : cases) {
    const std::string shot = (work / "shot.png").string();
    std::filesystem::remove(shot);
    std::vector<std::string> args{"--headless", "--data-dir", (work / "data").string(), "--screenshot", shot};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = RunProgram(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(PngSize(ReadFile(shot)), std::make_pair(c.width, c.height));
  }
}

// The bot plays from a save past the tutorial: one line per ended game, numbered, whose coins add up
// to the saved coins and whose best score is the saved best. The bot seldom loses, so the seed is one
// whose quarter hour ends two games.
TEST_F(ProgramE2e, TheBotReportsEveryGameItPlays) {
  StartAfterTutorial();
  last_ = RunProgram({"--headless", "--no-ads", "--autoplay", "--seed", "4", "--seconds", "900", "--data-dir", Data(),
                      "--state-out", StateFile()});
  ASSERT_EQ(last_.exitCode, 0) << last_.err;
  const std::regex line(
      R"(game (\d+): score (\d+), landings (\d+), skips (\d+), perfects (\d+), combos (\d+), coins earned (\d+))");
  int games = 0;
  int landings = 0;
  long long coins = 0;
  int best = 0;
  std::istringstream out(last_.out);
  for (std::string text; std::getline(out, text);) {
    std::smatch m;
    if (!std::regex_match(text, m, line)) continue;
    EXPECT_EQ(std::stoi(m[1]), ++games) << text;
    EXPECT_GE(std::stoi(m[2]), std::stoi(m[3])) << "every landing scores at least one: " << text;
    landings += std::stoi(m[3]);
    coins += std::stoll(m[7]);
    best = std::max(best, std::stoi(m[2]));
  }
  ASSERT_GE(games, 1) << last_.out;
  EXPECT_GT(landings, 0);
  const nlohmann::json state = ReadJson(StateFile());
  ASSERT_TRUE(state.is_object());
  EXPECT_GE(state["run"]["landings"].get<int>(), landings);
  EXPECT_EQ(state["saved"]["Coins"].get<long long>(), coins);
  EXPECT_GE(state["saved"]["HighScore"].get<int>(), best);
}

}  // namespace
}  // namespace e2e
