// End-to-end tests of the files the program reads from outside and what a careless or hostile one does:
// something that is no file to read (a FIFO, a folder, a device, a file past its kind's cap) is refused
// at once with one line, and the run ends as documented, leaving the disk as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/ProgramRun.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// A run that waits on a file is stopped here rather than hanging the suite: exit code 124.
const RunSpec kDeadline{{}, {"timeout", "20"}};

// What the path names when the run starts.
struct Thing {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* why;  // the clause of the program's line
};

// Each kind of thing that is no file to read; `cap` is the most its kind may be.
std::vector<Thing> NotFiles(std::uintmax_t cap, const char* capText) {
  return {
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "it is a FIFO, not a regular file"},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, "it is a folder, not a regular file"},
      {"/dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "it is a character device, not a regular file"},
      // Sparse: the cap is seen from the size, never by reading.
      {"over the cap",
       [cap](const fs::path& p) {
         WriteFile(p, "");
         fs::resize_file(p, cap + 1);
       },
       capText},
  };
}

// Every path under `dir` with its kind, to see that nothing changed.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> out;
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it)
    out.push_back(fs::relative(it->path(), dir).string() + " " +
                  std::to_string(static_cast<int>(it->symlink_status().type())));
  std::sort(out.begin(), out.end());
  return out;
}

TEST(OutsideFiles, ASaveThatIsNoFileToReadIsRefusedWithoutTheLockAndTheRunSaysItIsNotSaved) {
  for (const Thing& t : NotFiles(1 << 20, "it is larger than 1 MB, the most it may be")) {
    SCOPED_TRACE(t.name);
    TempDir data;
    t.make(data / "store.json");
    const std::vector<std::string> before = Listing(data.Path());
    const RunResult r =
        RunProgram({"--headless", "--no-ads", "--frames", "2", "--data-dir", data.Path().string()}, kDeadline);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_THAT(r.ErrLines(),
                testing::ElementsAre(HasSubstr("cannot read " + (data / "store.json").string() + " (" + t.why + ")"),
                                     "tolvane: the progress of this run is not saved"));
    EXPECT_EQ(Listing(data.Path()), before) << "no lock taken, nothing written or moved";
  }
}

TEST(OutsideFiles, AReplayThatIsNoFileToReadStopsTheRunBeforeItStarts) {
  std::vector<Thing> things = NotFiles(256u << 20, "it is larger than 256 MB, the most it may be");
  things.push_back({"dangling link", [](const fs::path& p) { fs::create_symlink("gone.replay", p); }, ""});
  for (const Thing& t : things) {
    SCOPED_TRACE(t.name);
    TempDir data;
    TempDir work;
    t.make(work / "r.replay");
    const std::vector<std::string> before = Listing(work.Path());
    const RunResult r = RunProgram(
        {"--headless", "--frames", "2", "--data-dir", data.Path().string(), "--input", (work / "r.replay").string()},
        kDeadline);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    const std::string expected = *t.why ? "input:0: cannot read " + (work / "r.replay").string() + " (" + t.why + ")"
                                        : "input:0: there is no " + (work / "r.replay").string();
    EXPECT_THAT(r.ErrLines(), testing::ElementsAre(expected));
    EXPECT_EQ(Listing(work.Path()), before);
    EXPECT_TRUE(fs::is_empty(data.Path())) << "the game never started";
  }
}

TEST(OutsideFiles, AdSettingsThatAreNoFileToReadAreIgnoredInOneLineAndTheRunGoesOn) {
  std::vector<Thing> things = NotFiles(64 << 10, "it is larger than 64 KB, the most it may be");
  things.push_back({"dangling link", [](const fs::path& p) { fs::create_symlink("gone.json", p); }, ""});
  for (const Thing& t : things) {
    SCOPED_TRACE(t.name);
    TempDir data;
    t.make(data / "ads.json");
    const fs::file_type before = fs::symlink_status(data / "ads.json").type();
    const RunResult r = RunProgram({"--headless", "--frames", "2", "--data-dir", data.Path().string()}, kDeadline);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    if (*t.why)
      EXPECT_THAT(r.ErrLines(), testing::ElementsAre("tolvane: ignoring the ad settings " +
                                                     (data / "ads.json").string() + " (" + t.why + ")"));
    else
      EXPECT_EQ(r.err, "") << "no file there: the defaults, as ever";
    EXPECT_EQ(fs::symlink_status(data / "ads.json").type(), before) << "left as it was";
    EXPECT_TRUE(fs::exists(data / "store.json")) << "the game played and saved";
  }
}

// The settings messages, the store's and the ads settings' quote paths through the printable filter.
TEST(OutsideFiles, EscapeCodesInADataFolderNeverReachTheTerminal) {
  TempDir root;
  const fs::path data = root / "save\x1b]0;owned\x07\xe2\x80\xae";
  fs::create_directories(data);
  WriteFile(data / "store.json", "{ damaged");
  WriteFile(data / "ads.json", "{\"seed\": -1}");
  const RunResult r = RunProgram({"--headless", "--frames", "2", "--data-dir", data.string()}, kDeadline);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find_first_of("\x1b\x07"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("\xe2\x80\xae"), std::string::npos) << r.err;
  const std::vector<std::string> lines = r.ErrLines();
  ASSERT_EQ(lines.size(), 2u) << r.err;
  EXPECT_THAT(lines[0], HasSubstr("save\\x1B]0;owned\\x07\\xE2\\x80\\xAE/store.json cannot be used"));
  EXPECT_THAT(lines[1], HasSubstr("seed must be a whole number from 0 to 4294967295"));
}

// A save that cannot be used at all is said on standard error and on screen, kept aside, and replaced.
TEST(OutsideFiles, AnUndecipherableSaveIsSaidKeptAsideAndANewGameStarts) {
  TempDir data;
  TempDir work;
  WriteFile(data / "store.json", "{\"TolvaneData\": \"bm90IGEgc2F2ZQ==\"}");
  const RunResult r = RunProgram({"--headless", "--no-ads", "--frames", "60", "--data-dir", data.Path().string(),
                                  "--state-out", (work / "state.json").string()},
                                 kDeadline);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(r.ErrLines(), testing::ElementsAre(HasSubstr("the saved game in " + (data / "store.json").string() +
                                                           " cannot be read (")));
  const nlohmann::json state = ReadJson(work / "state.json");
  EXPECT_EQ(state["notice"], "The saved game could not be read: a copy was kept and a new game started");
  EXPECT_EQ(state["saved"]["isTutorOn"], 1) << "a fresh record";
  const nlohmann::json store = nlohmann::json::parse(ReadFile(data / "store.json"));
  EXPECT_EQ(store["TolvaneData.unreadable"], "bm90IGEgc2F2ZQ==");
}

// A screenshot goes to a temporary file first: on a full disk the run fails in one line and the picture
// already there is left whole.
TEST(OutsideFiles, AScreenshotOnAFullDiskFailsAndLeavesTheOldPicture) {
  std::string ignored;
  if (RunShell("unshare -rm sh -c 'mount -t tmpfs tmpfs /mnt'", "", ignored) != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (unshare -rm with mount), so no full disk to try";
  TempDir data;
  TempDir shots;
  // A 256 KB tmpfs over the shots folder, holding an old picture, then filled up; after the run, what
  // the old picture reads is printed, since the tmpfs goes with the namespace.
  const RunSpec full{{},
                     {"unshare", "-rm", "sh", "-c",
                      "mount -t tmpfs -o size=256k tmpfs \"$1\" && printf old > \"$1/shot.png\" && "
                      "{ head -c 1000000 /dev/zero > \"$1/fill\" 2>/dev/null; shift; \"$@\"; code=$?; "
                      "echo \"left: $(cat \"$0\"/shot.png) $(ls \"$0\" | tr '\\n' ' ')\"; exit $code; }",
                      shots.Path().string(), shots.Path().string()}};
  const RunResult r = RunProgram({"--headless", "--no-ads", "--frames", "2", "--data-dir", data.Path().string(),
                                  "--screenshot", (shots / "shot.png").string()},
                                 full);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_THAT(r.ErrLines(),
              testing::ElementsAre(HasSubstr("could not write the screenshot " + (shots / "shot.png").string() +
                                             " (No space left on device")));
  EXPECT_THAT(r.out, HasSubstr("left: old fill shot.png \n")) << "the old picture whole, no temporary left";
}

TEST(OutsideFiles, TheScreenshotAndTheStateDumpRefuseToReplaceADevice) {
  TempDir data;
  for (const char* flag : {"--screenshot", "--state-out"}) {
    SCOPED_TRACE(flag);
    const RunResult r = RunProgram(
        {"--headless", "--no-ads", "--frames", "2", "--data-dir", data.Path().string(), flag, "/dev/full"}, kDeadline);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_THAT(r.ErrLines(), testing::ElementsAre(HasSubstr("full is not a regular file, and is left as it is")));
  }
}

// --log writes the log to standard error; the on-screen logger over the pages stays empty.
TEST(OutsideFiles, TheLogGoesToStandardErrorAndNotOverThePages) {
  TempDir data;
  TempDir work;
  const RunResult r = RunProgram({"--headless", "--log", "--frames", "240", "--data-dir", data.Path().string(),
                                  "--state-out", (work / "state.json").string()},
                                 kDeadline);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_THAT(r.err, HasSubstr("Script: AdsManager loaded."));
  const nlohmann::json state = ReadJson(work / "state.json");
  ASSERT_TRUE(state.is_object());
  // A label shows in the dump only while it has text: the ad manager logs from its start-up on.
  for (const nlohmann::json& w : state["widgets"])
    EXPECT_FALSE(w["path"].get<std::string>().ends_with("/Logger")) << w.dump();
}

}  // namespace
}  // namespace e2e
