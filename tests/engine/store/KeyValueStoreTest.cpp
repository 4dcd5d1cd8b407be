#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/Log.h"
#include "engine/store/DataDir.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

std::vector<fs::path> Unreadables(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with("store.json.unreadable-")) out.push_back(e.path());
  return out;
}

// Waits for a forked child; its raw wait status.
int Reap(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

class KeyValueStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tolvane-store-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    engine::Log::Capture(200);
  }
  void TearDown() override {
    engine::Log::Capture(0);
    fs::remove_all(dir_);
  }
  fs::path file() const { return dir_ / "store.json"; }
  fs::path dir_;
};

TEST_F(KeyValueStoreTest, ValuesSurviveReopeningAndTheFileIsAJsonObjectOfText) {
  {
    engine::KeyValueStore store(dir_);
    store.SetString("TolvaneData", "abc+/==");
    store.SetString("name", "Tölvane \xF0\x9F\x98\x80");
    store.SetString("gone", "x");
    store.SetString("name", "Tölvane \xF0\x9F\x98\x80!");
    store.DeleteKey("gone");
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(fs::exists(dir_ / "store.json.tmp"));
  }
  nlohmann::json json = nlohmann::json::parse(ReadFile(file()));
  EXPECT_EQ(json, (nlohmann::json{{"TolvaneData", "abc+/=="}, {"name", "Tölvane \xF0\x9F\x98\x80!"}}));

  engine::KeyValueStore again(dir_);
  EXPECT_EQ(again.GetString("TolvaneData"), "abc+/==");
  EXPECT_EQ(again.GetString("name"), "Tölvane \xF0\x9F\x98\x80!");
  EXPECT_FALSE(again.HasKey("gone"));
  EXPECT_EQ(again.GetString("gone"), "");
  EXPECT_TRUE(Unreadables(dir_).empty());
}

TEST_F(KeyValueStoreTest, TheDestructorWritesWhatWasNotFlushed) {
  {
    engine::KeyValueStore store(dir_);
    for (int i = 0; i <= 500; ++i) store.SetString("n", std::to_string(i));
  }
  EXPECT_EQ(engine::KeyValueStore(dir_).GetString("n"), "500");
}

TEST_F(KeyValueStoreTest, MemoryOnlyTouchesNoFile) {
  engine::KeyValueStore store;
  EXPECT_TRUE(store.IsMemoryOnly());
  store.SetString("a", "1");
  EXPECT_TRUE(store.HasKey("a"));
  EXPECT_EQ(store.GetString("a"), "1");
  EXPECT_TRUE(store.Flush());
  EXPECT_TRUE(store.FilePath().empty());
}

TEST_F(KeyValueStoreTest, DefaultIsMemoryOnlyUntilSet) {
  EXPECT_TRUE(engine::KeyValueStore::Default().IsMemoryOnly());
  {
    engine::KeyValueStore store(dir_);
    engine::KeyValueStore::SetDefault(&store);
    EXPECT_EQ(&engine::KeyValueStore::Default(), &store);
  }
  // A destroyed store is no longer the default.
  EXPECT_TRUE(engine::KeyValueStore::Default().IsMemoryOnly());
}

TEST_F(KeyValueStoreTest, RejectsTextThatIsNotUtf8) {
  engine::KeyValueStore store;
  EXPECT_THROW(store.SetString("k", "\xFF"), std::invalid_argument);
  EXPECT_THROW(store.SetString("\xC0\x80", "v"), std::invalid_argument);
  EXPECT_FALSE(store.HasKey("k"));
}

TEST_F(KeyValueStoreTest, AFailedWriteIsReportedAndRetried) {
  engine::KeyValueStore store(dir_);
  fs::remove_all(dir_);
  store.SetString("a", "1");
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(engine::Log::CapturedContaining("Store: cannot write"));
  fs::create_directories(dir_);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file()))["a"], "1");
}

struct Unreadable {
  const char* name;
  std::string contents;
};

class KeyValueStoreUnreadable : public KeyValueStoreTest, public testing::WithParamInterface<Unreadable> {};

TEST_P(KeyValueStoreUnreadable, IsMovedAsideUnchangedAndTheStoreStartsEmpty) {
  WriteFile(file(), GetParam().contents);
  {
    engine::KeyValueStore store(dir_);
    EXPECT_FALSE(store.IsMemoryOnly());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(engine::Log::CapturedContaining("cannot be read"));
    store.SetString("fresh", "1");
    EXPECT_TRUE(store.Flush());
  }
  std::vector<fs::path> aside = Unreadables(dir_);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(aside[0]), GetParam().contents);
  EXPECT_EQ(engine::KeyValueStore(dir_).GetString("fresh"), "1");
}

INSTANTIATE_TEST_SUITE_P(Files, KeyValueStoreUnreadable,
                         testing::Values(Unreadable{"Empty", ""}, Unreadable{"Truncated", "{\"a\": \"some val"},
                                         Unreadable{"Binary", std::string("\x00\xFF\x10\x80{", 5)},
                                         Unreadable{"NotJson", "hello"}, Unreadable{"Array", "[\"a\", \"b\"]"},
                                         Unreadable{"String", "\"a\""}, Unreadable{"NumberValue", "{\"a\": 1}"},
                                         Unreadable{"NullValue", "{\"a\": null}"},
                                         Unreadable{"ObjectValue", "{\"a\": {}}"},
                                         Unreadable{"BadUtf8", "{\"a\": \"\xFF\"}"}),
                         [](const testing::TestParamInfo<Unreadable>& info) { return info.param.name; });

TEST_F(KeyValueStoreTest, SuccessiveUnreadableFilesAreAllKept) {
  for (const char* text : {"one", "two", "three"}) {
    WriteFile(file(), text);
    engine::KeyValueStore store(dir_);
  }
  std::vector<std::string> kept;
  for (const fs::path& p : Unreadables(dir_)) kept.push_back(ReadFile(p));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"one", "three", "two"}));
}

// A child process writes a counter in a loop and reports each completed Flush on a pipe; it is killed
// with SIGKILL at a random moment. The file must then read, and hold a counter no older than the last
// reported flush.
TEST_F(KeyValueStoreTest, SurvivesKillNineWithNothingOlderThanTheLastFlush) {
  constexpr int kLoops = 200000;
  std::random_device seedSource;
  for (int round = 0; round < 6; ++round) {
    unsigned seed = seedSource();
    SCOPED_TRACE("seed " + std::to_string(seed));
    fs::path dir = dir_ / std::to_string(round);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      engine::KeyValueStore store(dir);
      std::string padding(1500, 'p');
      for (int i = 1; i <= kLoops; ++i) {
        store.SetString("counter", std::to_string(i));
        store.SetString("payload", std::to_string(i) + padding);
        if (i % 64 == 0 && store.Flush()) {
          if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
      }
      _exit(0);
    }
    close(fds[1]);
    int lastFlushed = 0;
    ASSERT_EQ(read(fds[0], &lastFlushed, sizeof lastFlushed), static_cast<ssize_t>(sizeof lastFlushed));
    std::mt19937 gen(seed);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 200000)(gen)));
    kill(pid, SIGKILL);
    int status = Reap(pid);
    for (int v = 0; read(fds[0], &v, sizeof v) == sizeof v;) lastFlushed = v;
    close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 0);

    engine::KeyValueStore reopened(dir);
    EXPECT_TRUE(Unreadables(dir).empty()) << "the store file did not read after the kill";
    ASSERT_TRUE(reopened.HasKey("counter") && reopened.HasKey("payload"));
    int counter = std::stoi(reopened.GetString("counter"));
    EXPECT_GE(counter, lastFlushed);
    EXPECT_LE(counter, kLoops);
    // Each snapshot is whole: the payload was set right after the counter, so it is the same or one behind.
    int payload = std::stoi(reopened.GetString("payload"));
    EXPECT_TRUE(payload == counter || payload == counter - 1) << counter << " " << payload;
  }
}

// The writer would catch up in a moment; SIGTERM straight after the last change must not lose it.
TEST_F(KeyValueStoreTest, SigtermFlushesBeforeTheProcessEnds) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    engine::KeyValueStore::InstallExitFlush();
    auto* store = new engine::KeyValueStore(dir_);  // never destroyed: only the signal can flush it
    std::string padding(4000, 'p');
    for (int i = 1; i <= 3000; ++i) store->SetString("n" + std::to_string(i % 50), std::to_string(i) + padding);
    store->SetString("last", "written");
    kill(getpid(), SIGTERM);
    for (;;) pause();
  }
  int status = Reap(pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(engine::KeyValueStore(dir_).GetString("last"), "written");
}

TEST_F(KeyValueStoreTest, NormalExitFlushes) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    engine::KeyValueStore::InstallExitFlush();
    auto* store = new engine::KeyValueStore(dir_);  // never destroyed: only the exit hook can flush it
    std::string padding(4000, 'p');
    for (int i = 1; i <= 3000; ++i) store->SetString("n" + std::to_string(i % 50), std::to_string(i) + padding);
    store->SetString("last", "written");
    std::exit(0);
  }
  int status = Reap(pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(engine::KeyValueStore(dir_).GetString("last"), "written");
}

class DataDirTest : public KeyValueStoreTest {
 protected:
  void SetUp() override {
    KeyValueStoreTest::SetUp();
    Save("XDG_DATA_HOME", xdg_);
    Save("HOME", home_);
  }
  void TearDown() override {
    Restore("XDG_DATA_HOME", xdg_);
    Restore("HOME", home_);
    KeyValueStoreTest::TearDown();
  }
  static void Save(const char* name, std::optional<std::string>& into) {
    if (const char* v = std::getenv(name)) into = v;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  std::optional<std::string> xdg_, home_;
};

TEST_F(DataDirTest, CommandLineThenXdgThenHomeAndTheFolderIsMade) {
  setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
  setenv("HOME", (dir_ / "home").c_str(), 1);
  EXPECT_EQ(engine::DataDir::Resolve((dir_ / "cli/deep").string()), dir_ / "cli/deep");
  EXPECT_TRUE(fs::is_directory(dir_ / "cli/deep"));
  EXPECT_EQ(engine::DataDir::Resolve(""), dir_ / "xdg/tolvane");
  EXPECT_TRUE(fs::is_directory(dir_ / "xdg/tolvane"));
  setenv("XDG_DATA_HOME", "relative/xdg", 1);  // not absolute: ignored
  EXPECT_EQ(engine::DataDir::Resolve(""), dir_ / "home/.local/share/tolvane");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(engine::DataDir::Resolve(""), dir_ / "home/.local/share/tolvane");
  EXPECT_TRUE(fs::is_directory(dir_ / "home/.local/share/tolvane"));
}

TEST_F(DataDirTest, FailsWhenNoFolderCanBeFoundOrMade) {
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  EXPECT_THROW(engine::DataDir::Resolve(""), std::runtime_error);
  WriteFile(dir_ / "file", "x");
  EXPECT_THROW(engine::DataDir::Resolve((dir_ / "file").string()), std::runtime_error);
}

}  // namespace
