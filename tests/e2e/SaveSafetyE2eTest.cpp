// End-to-end tests of what keeps a player's progress safe: the demo's own save, one writer per data
// folder, and failures to read or write the save that the player hears about.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "e2e/ProgramRun.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

std::vector<fs::path> Everything(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) out.push_back(e.path());
  return out;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(SaveSafety, TheDemoPlaysOnAFreshSaveOfItsOwnAndLeavesThePlayersUntouched) {
  TempDir home;
  TempDir temp;
  const RunSpec spec{
      {{"HOME", home.Path().string()}, {"XDG_DATA_HOME", std::nullopt}, {"TMPDIR", temp.Path().string()}}};
  const RunResult r = RunProgram({"--headless", "--autoplay", "--seconds", "60"}, spec);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::smatch m;
  const std::string first = FirstLine(r.out);
  ASSERT_TRUE(
      std::regex_match(first, m, std::regex(R"(tolvane: the demo plays on a fresh save in (\S+), removed at exit.*)")))
      << r.out;
  EXPECT_EQ(fs::path(m[1].str()).parent_path(), temp.Path());
  // It did play, and save: a landing saves the new best score.
  EXPECT_THAT(r.out, testing::ContainsRegex(" [1-9][0-9]* landings, best score [1-9]"));
  EXPECT_THAT(Everything(home.Path()), testing::IsEmpty());
  EXPECT_THAT(Everything(temp.Path()), testing::IsEmpty()) << "the demo's save is removed at exit";
}

TEST(SaveSafety, SigtermEndsTheDemoAndStillRemovesItsSave) {
  TempDir temp;
  BackgroundRun demo({"--headless", "--autoplay", "--seconds", "36000"}, {{{"TMPDIR", temp.Path().string()}}});
  // Its first save comes after it is ready for the signal.
  auto saved = [&] {
    for (const fs::path& p : Everything(temp.Path()))
      if (p.filename() == "store.json") return true;
    return false;
  };
  ASSERT_TRUE(WaitFor(saved, 60.0)) << "the demo made no save";
  demo.Signal(SIGTERM);
  demo.Wait();
  EXPECT_THAT(Everything(temp.Path()), testing::IsEmpty());
}

// The first instance plays (and saves) while a second starts on the same folder: the second says once
// that its progress will not be saved, and the first's save is what remains.
TEST(SaveSafety, ASecondInstanceOnOneFolderPlaysInMemoryAndTheFirstsSaveIsKept) {
  TempDir data;
  TempDir work;
  PrepareSave(data.Path(), TutorialDoneRecord());
  BackgroundRun first({"--headless", "--no-ads", "--autoplay", "--seed", "2", "--seconds", "36000", "--data-dir",
                       data.Path().string()});
  // The first instance holds the folder once it has saved its first change (the ad clock at start-up).
  const std::string prepared = ReadFile(data / "store.json");
  ASSERT_TRUE(WaitFor([&] { return ReadFile(data / "store.json") != prepared; }, 60.0))
      << "the first instance did not save";

  WriteFile(work / "sounds.txt", "30 click btn_HomeSettings\n60 click btn_Sounds\n90 click btn_SettingsBack\n");
  const RunResult second = RunProgram({"--headless", "--no-ads", "--data-dir", data.Path().string(), "--input",
                                       (work / "sounds.txt").string(), "--state-out", (work / "second.json").string()});
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_THAT(second.ErrLines(),
              testing::ElementsAre(HasSubstr("another Tolvane is using the data folder " + data.Path().string())));
  const nlohmann::json state = ReadJson(work / "second.json");
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["saved"]["isSoundsOn"], 0) << "the second plays on, in memory";
  EXPECT_THAT(state["notice"].get<std::string>(), HasSubstr("progress here will not be saved"));

  // However slowly the first plays, it is ended only once its save holds a landing.
  EXPECT_TRUE(WaitFor(
      [&] {
        const nlohmann::json save = ReadSave(data.Path());
        return save.is_object() && save.value("HighScore", 0) > 0;
      },
      120.0))
      << "the first instance saved no landing";
  first.Signal(SIGTERM);  // ends it the way a logout would: the store flushes
  first.Wait();
  const RunResult after = RunProgram({"--headless", "--no-ads", "--frames", "1", "--data-dir", data.Path().string(),
                                      "--state-out", (work / "after.json").string()});
  ASSERT_EQ(after.exitCode, 0) << after.err;
  const nlohmann::json saved = ReadJson(work / "after.json")["saved"];
  EXPECT_EQ(saved["isSoundsOn"], 1) << "the second instance's change never reached the save";
  EXPECT_GT(saved["HighScore"].get<int>(), 0) << "the first instance's games are saved";
  EXPECT_TRUE(after.err.empty()) << after.err;
}

// Runs the program as an ordinary user, since root reads and writes every file whatever its mode.
RunSpec Unprivileged() {
  if (geteuid() != 0) return {};
  return {{}, {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"}};
}

// Each run plays 300 frames (5 s of real time in a headless run): the notice of a failure at start-up still
// shows at the end.
TEST(SaveSafety, AFolderOrFileThatCannotBeUsedIsReportedLeftAloneAndTheExitFails) {
  struct Case {
    const char* name;
    fs::perms folder;
    fs::perms file;     // of a prepared store.json
    bool lockFile;      // a lock file left by an earlier run
    const char* error;  // on standard error
    const char* notice;
  };
  const fs::perms all = fs::perms::all;
  const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const fs::perms openDir = readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  const Case cases[] = {
      {"folder not writable", openDir, readable, false, "Permission denied); progress will not be saved",
       "Progress cannot be saved"},
      {"folder not writable, lock left", openDir, readable, true, "Permission denied while creating",
       "Progress could not be saved"},
      {"folder not searchable", readable, readable, true, "(Permission denied); it is left as it is",
       "The saved game cannot be read"},
      {"file mode 000", all, fs::perms::none, true, "(Permission denied); it is left as it is",
       "The saved game cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir root;
    fs::permissions(root.Path(), all);
    const fs::path data = root / "data";
    PrepareSave(data, TutorialDoneRecord());
    if (c.lockFile) {
      WriteFile(data / "store.lock", "");
      fs::permissions(data / "store.lock", all);
    }
    const std::string before = ReadFile(data / "store.json");
    fs::permissions(data / "store.json", c.file);
    fs::permissions(data, c.folder);

    const RunResult r = RunProgram({"--headless", "--no-ads", "--frames", "300", "--data-dir", data.string(),
                                    "--state-out", (root / "state.json").string()},
                                   Unprivileged());
    fs::permissions(data, all);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::vector<std::string> lines = r.ErrLines();
    ASSERT_EQ(lines.size(), 2u) << r.err;
    EXPECT_THAT(lines[0], HasSubstr(c.error));
    EXPECT_EQ(lines[1], "tolvane: the progress of this run is not saved");
    EXPECT_THAT(ReadJson(root / "state.json")["notice"].get<std::string>(), HasSubstr(c.notice));
    EXPECT_EQ(ReadFile(data / "store.json"), before) << "the save is left as it was";
    for (const fs::path& p : Everything(data))
      EXPECT_THAT(p.filename().string(), testing::AnyOf("store.json", "store.lock")) << "nothing else was left";
  }
}

TEST(SaveSafety, AFullDiskIsReportedAndTheExitFails) {
  std::string ignored;
  if (RunShell("unshare -rm sh -c 'mount -t tmpfs tmpfs /mnt'", "", ignored) != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (unshare -rm with mount), so no full disk to try";
  TempDir data;
  TempDir work;
  // A 256 KB tmpfs over the data folder, filled up before the program starts.
  const RunSpec full{
      {},
      {"unshare", "-rm", "sh", "-c",
       "mount -t tmpfs -o size=256k tmpfs \"$1\" && { head -c 1000000 /dev/zero > \"$1/fill\" 2>/dev/null; "
       "shift; exec \"$@\"; }",
       "sh", data.Path().string()}};
  const RunResult r = RunProgram({"--headless", "--no-ads", "--frames", "300", "--data-dir", data.Path().string(),
                                  "--state-out", (work / "state.json").string()},
                                 full);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  const std::vector<std::string> lines = r.ErrLines();
  ASSERT_EQ(lines.size(), 2u) << r.err;
  EXPECT_THAT(lines[0], HasSubstr("No space left on device while writing store.json.tmp-"));
  EXPECT_EQ(lines[1], "tolvane: the progress of this run is not saved");
  EXPECT_EQ(ReadJson(work / "state.json")["notice"], "Progress could not be saved: No space left on device");
}

}  // namespace
}  // namespace e2e
