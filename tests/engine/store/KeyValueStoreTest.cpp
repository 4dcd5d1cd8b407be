/*
 * Checks how the key-value store keeps its data in store.json: what is written, when, by whom, and
 * what happens when a step fails. The fixture gives each test a new folder and collects the
 * problems the store reports, so the tests can compare both the file and the messages. Crash and
 * exit behaviour is tried in forked children, whose files the parent opens once the child has
 * ended. A recording layer under the store's file calls shows their order and makes chosen ones
 * fail. Further tests cover links, odd files at the save's path, the one-writer lock and the
 * choice of data folder.
 */
#include "engine/store/KeyValueStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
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

// Gives the bytes as they are. A file that cannot be opened gives an empty string, which the JSON
// parser then refuses, so a missing save still fails the tests that parse it.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Puts contents in place without the store, so a test can plant any bytes at all. The stream is
// closed on return, and a store opened next sees the whole text.
void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// The files the store has moved aside, in whatever order the folder lists them; a test that
// compares several must sort first.
std::vector<fs::path> Unreadables(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with("store.json.unreadable-")) out.push_back(e.path());
  return out;
}

// Waits for a forked child; its raw wait status.
int Reap(pid_t pid) {
  // A signal arriving in the parent can interrupt waitpid with EINTR, so the wait is repeated
  // until the child is really collected.
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Owns the temporary folder and the list of reported problems. Stores are locals of the tests, so
// they are destroyed, and have done their last write, before TearDown takes the reporter and the
// folder away.
class KeyValueStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X in this buffer, so it has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/tolvane-store-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    engine::Log::Capture(200);
    // The lock is needed because a store's writer thread may report while the test thread reads
    // the list. In a forked child the reporter fills the child's own copy, which the parent does
    // not see.
    engine::KeyValueStore::SetReporter([this](const engine::KeyValueStore::Problem& p) {
      std::lock_guard lock(mutex_);
      problems_.push_back(p);
    });
  }
  void TearDown() override {
    // The reporter holds a pointer to this fixture, so it is taken out before the fixture goes.
    engine::KeyValueStore::SetReporter(nullptr);
    engine::Log::Capture(0);
    fs::remove_all(dir_);
  }
  fs::path file() const { return dir_ / "store.json"; }
  // The problems reported so far, one terminal line each.
  std::vector<std::string> Reported() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    for (const auto& p : problems_) lines.push_back(p.detail);
    return lines;
  }
  // Just the problems that carry a notice. Some have a detail line alone, so this list can be
  // shorter than the one from Reported.
  std::vector<std::string> Notices() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    for (const auto& p : problems_)
      if (!p.notice.empty()) lines.push_back(p.notice);
    return lines;
  }
  fs::path dir_;
  std::mutex mutex_;
  std::vector<engine::KeyValueStore::Problem> problems_;
};

// Matches a list of exactly one line that contains the text. Two reports of one problem fail it
// just as none does, which is how the tests check that a message is not repeated.
testing::Matcher<const std::vector<std::string>&> OneLineWith(const std::string& text) {
  return testing::ElementsAre(testing::HasSubstr(text));
}

TEST_F(KeyValueStoreTest, ValuesSurviveReopeningAndTheFileIsAJsonObjectOfText) {
  {
    engine::KeyValueStore store(dir_);
    store.SetString("TolvaneData", "abc+/==");
    // The text holds a two-byte and a four-byte UTF-8 character, so both lengths must come back
    // from the file unchanged. It is set again below with an added "!", and the later value must
    // win.
    store.SetString("name", "Tölvane \xF0\x9F\x98\x80");
    store.SetString("gone", "x");
    store.SetString("name", "Tölvane \xF0\x9F\x98\x80!");
    store.DeleteKey("gone");
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(fs::exists(dir_ / "store.json.tmp"));
  }
  // Comparing the parsed object as a whole also proves that the deleted key is absent and that no
  // other key was added.
  nlohmann::json json = nlohmann::json::parse(ReadFile(file()));
  EXPECT_EQ(json, (nlohmann::json{{"TolvaneData", "abc+/=="}, {"name", "Tölvane \xF0\x9F\x98\x80!"}}));

  engine::KeyValueStore again(dir_);
  EXPECT_EQ(again.GetString("TolvaneData"), "abc+/==");
  EXPECT_EQ(again.GetString("name"), "Tölvane \xF0\x9F\x98\x80!");
  EXPECT_FALSE(again.HasKey("gone"));
  // An absent key reads as empty text, the same as a key set to "", so HasKey is what tells them
  // apart.
  EXPECT_EQ(again.GetString("gone"), "");
  EXPECT_TRUE(Unreadables(dir_).empty());
}

TEST_F(KeyValueStoreTest, TheDestructorWritesWhatWasNotFlushed) {
  {
    // The inner scope matters: the store has to be destroyed, with its last write done and its
    // lock released, before the folder is opened again. The writer may have saved some of the 501
    // values by then; the last one, 500, must be there.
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
  // With no file behind it there is nothing that can fail to be saved, so Flush succeeds although
  // a value was set.
  EXPECT_TRUE(store.Flush());
  EXPECT_TRUE(store.FilePath().empty());
}

TEST_F(KeyValueStoreTest, DefaultIsMemoryOnlyUntilSet) {
  EXPECT_TRUE(engine::KeyValueStore::Default().IsMemoryOnly());
  {
    engine::KeyValueStore store(dir_);
    // The default is a plain pointer to a store owned elsewhere. Its owner may destroy it at any
    // time, so the store has to withdraw itself, or Default would return a dangling reference.
    engine::KeyValueStore::SetDefault(&store);
    EXPECT_EQ(&engine::KeyValueStore::Default(), &store);
  }
  // A destroyed store is no longer the default.
  EXPECT_TRUE(engine::KeyValueStore::Default().IsMemoryOnly());
}

TEST_F(KeyValueStoreTest, RejectsTextThatIsNotUtf8) {
  engine::KeyValueStore store;
  // The byte FF occurs nowhere in UTF-8, and C0 80 is an overlong form of NUL that the encoding
  // forbids. One is tried as a value and the other as a key, since both end up as JSON text.
  EXPECT_THROW(store.SetString("k", "\xFF"), std::invalid_argument);
  EXPECT_THROW(store.SetString("\xC0\x80", "v"), std::invalid_argument);
  EXPECT_FALSE(store.HasKey("k"));
}

TEST_F(KeyValueStoreTest, AFailedWriteIsReportedOnceAndRetried) {
  engine::KeyValueStore store(dir_);
  // The store makes its folder when it opens but not again at each write, so removing it here
  // makes the saves fail with "No such file or directory".
  fs::remove_all(dir_);
  store.SetString("a", "1");
  EXPECT_FALSE(store.Flush());
  store.SetString("a", "2");
  EXPECT_FALSE(store.Flush());
  // Two flushes have failed by now, yet one line and one notice are expected: a failure that goes
  // on is not reported again.
  EXPECT_THAT(Reported(), OneLineWith("cannot save to " + file().string() + " (No such file or directory"));
  EXPECT_THAT(Notices(), testing::ElementsAre("Progress could not be saved: No such file or directory"));
  fs::create_directories(dir_);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file()))["a"], "2");
  // The first save that works after a reported failure is reported too, so that the earlier
  // message does not stand as the last word.
  EXPECT_THAT(Reported().back(), testing::HasSubstr("again"));
}

// Where there are no threads (the browser) every change is on disk when its call returns, and the hook that
// copies the folder on runs after each successful write only.
TEST_F(KeyValueStoreTest, WithoutAWriterThreadEachChangeIsWrittenBeforeTheCallReturns) {
  // A plain int is enough, because without a writer thread the hook runs inside the calls made
  // below.
  int written = 0;
  engine::KeyValueStore store(dir_, {.writerThread = false, .onWritten = [&written] { ++written; }});
  store.SetString("a", "1");
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file())), (nlohmann::json{{"a", "1"}}));
  EXPECT_EQ(written, 1);
  store.SetString("b", "2");
  store.DeleteKey("a");
  store.DeleteKey("missing");  // no change, no write
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file())), (nlohmann::json{{"b", "2"}}));
  // Setting "a" and "b" and deleting "a" make three writes; deleting the missing key adds none.
  EXPECT_EQ(written, 3);

  fs::remove_all(dir_);
  store.SetString("c", "3");
  // The write of "c" fails, so the hook does not run and the count stays at 3. The change itself
  // stays in memory for the Flush below, which brings the count to 4.
  EXPECT_EQ(written, 3);
  EXPECT_TRUE(engine::Log::CapturedContaining("Store: cannot save to"));
  fs::create_directories(dir_);
  EXPECT_TRUE(store.Flush());  // the failed change is written at the next chance
  EXPECT_EQ(written, 4);
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file())), (nlohmann::json{{"b", "2"}, {"c", "3"}}));
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(written, 4);  // nothing new to write
}

TEST_F(KeyValueStoreTest, TheWriterThreadRunsTheHookAfterItsWrites) {
  // Atomic because the writer thread adds to it while the test thread reads it.
  std::atomic<int> written = 0;
  engine::KeyValueStore store(dir_, {.onWritten = [&written] { ++written; }});
  store.SetString("a", "1");
  EXPECT_TRUE(store.Flush());
  // Flush returns after the hook has run, not just after the file is in place; otherwise this
  // could still read 0.
  EXPECT_EQ(written.load(), 1);
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file()))["a"], "1");
}

// One damaged store file and the name its test gets.
struct Unreadable {
  const char* name;
  // A std::string with its length, since contents may include NUL bytes: the "Binary" case starts
  // with one and passes the length 5, without which it would be an empty string.
  std::string contents;
};

class KeyValueStoreUnreadable : public KeyValueStoreTest, public testing::WithParamInterface<Unreadable> {};

TEST_P(KeyValueStoreUnreadable, IsMovedAsideUnchangedAndTheStoreStartsEmpty) {
  WriteFile(file(), GetParam().contents);
  {
    engine::KeyValueStore store(dir_);
    // A damaged file does not cost the store its file: it is moved out of the way and saving goes
    // on under the usual name. Compare a file that cannot be read, after which nothing is saved.
    EXPECT_FALSE(store.IsMemoryOnly());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_THAT(Reported(), OneLineWith("cannot be used"));
    EXPECT_THAT(Reported()[0], testing::HasSubstr("moved it to " + (dir_ / "store.json.unreadable-").string()));
    EXPECT_THAT(Notices(), testing::SizeIs(1));
    store.SetString("fresh", "1");
    EXPECT_TRUE(store.Flush());
  }
  std::vector<fs::path> aside = Unreadables(dir_);
  ASSERT_EQ(aside.size(), 1u);
  // Compared byte for byte, because the player's only copy of the data may be in this file.
  EXPECT_EQ(ReadFile(aside[0]), GetParam().contents);
  EXPECT_EQ(engine::KeyValueStore(dir_).GetString("fresh"), "1");
}

// Several of these are valid JSON of the wrong shape. The store accepts an object whose values are
// all text, so {"a": 1} is set aside whole and not converted. GoogleTest builds the test names
// from the last argument, so the case names must be unique and made of letters, digits and
// underscores.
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
  // Each store moves the file it finds aside when it opens and is destroyed at the end of its
  // round, so three files must remain. A name used twice would overwrite an earlier one and leave
  // fewer.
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
  // 200000 is 3125 times 64, so the last turn of the child's loop ends with a flush, and a child
  // that finishes before the kill has reported everything. The 3125 reports of four bytes, 12,500
  // in all, fit in a Linux pipe's default buffer, so the child does not wait for the parent to
  // read.
  constexpr int kLoops = 200000;
  std::random_device seedSource;
  for (int round = 0; round < 6; ++round) {
    unsigned seed = seedSource();
    // The seed is printed on failure and fixes the delay before the kill, though not how the two
    // processes are scheduled.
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
        // The number goes into the pipe after Flush has returned true, so a number the parent
        // reads stands for a save already complete. Reporting earlier would make the check on the
        // counter unfair.
        if (i % 64 == 0 && store.Flush()) {
          if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
      }
      // _exit leaves without destructors or exit handlers, so neither can add a late save, nor can
      // the child run on into the parent's part of the test.
      _exit(0);
    }
    // The parent's copy of the write end must be closed, or the reading loop after the kill would
    // wait for more data and not see the end of the pipe.
    close(fds[1]);
    int lastFlushed = 0;
    // Waits for the first completed flush, at counter 64, before the delay starts. A kill before
    // that could leave no file, and the checks that both keys exist would fail.
    ASSERT_EQ(read(fds[0], &lastFlushed, sizeof lastFlushed), static_cast<ssize_t>(sizeof lastFlushed));
    std::mt19937 gen(seed);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 200000)(gen)));
    kill(pid, SIGKILL);
    int status = Reap(pid);
    // Reads the reports still in the pipe, which outlive the child. The last is the newest save
    // the child knew to be complete.
    for (int v = 0; read(fds[0], &v, sizeof v) == sizeof v;) lastFlushed = v;
    close(fds[0]);
    // A child killed by the signal and one that finished its loop first are both fine; an exit
    // with status 3, a failed report, is not.
    EXPECT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 0);

    engine::KeyValueStore reopened(dir);
    EXPECT_TRUE(Unreadables(dir).empty()) << "the store file did not read after the kill";
    ASSERT_TRUE(reopened.HasKey("counter") && reopened.HasKey("payload"));
    int counter = std::stoi(reopened.GetString("counter"));
    // The counter may be newer than the last report, because the writer thread also saves between
    // flushes, but it may not be older.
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
    // Installed in the child alone, so the handlers do not affect the process that runs the tests.
    engine::KeyValueStore::InstallExitFlush();
    auto* store = new engine::KeyValueStore(dir_);  // never destroyed: only the signal can flush it
    std::string padding(4000, 'p');
    // The changes go round 50 keys of about 4 kB each, so a full save is near 200 kB, well under
    // the 1 MB a store file may have. The 3000 quick changes make it likely that the writer is
    // still behind when the signal comes.
    for (int i = 1; i <= 3000; ++i) store->SetString("n" + std::to_string(i % 50), std::to_string(i) + padding);
    store->SetString("last", "written");
    kill(getpid(), SIGTERM);
    // The child has no other way out than the signal, so it cannot end in a normal exit that would
    // flush for another reason.
    for (;;) pause();
  }
  int status = Reap(pid);
  // The process must still end by SIGTERM after the flush, not by an exit code, so that whoever
  // sent the signal sees the usual result.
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
    // std::exit runs the registered exit handlers but does not destroy objects made with new, so
    // the destructor cannot be what saves the data.
    std::exit(0);
  }
  int status = Reap(pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(engine::KeyValueStore(dir_).GetString("last"), "written");
}

// Records the file operations of the store's writes ("create <name>", "write <name>", ...) and makes every
// operation of a kind fail with a given error until healed.
class RecordingOps : public engine::StoreFileOps {
 public:
  // Not built on Step, because whether the create was refused is known only after the real call.
  // The descriptor's name is kept so that later calls, which receive just the number, can be
  // recorded by file name.
  int CreateNew(const fs::path& path) override {
    if (Failing("create")) return -1;
    if (beforeCreate) beforeCreate(path);
    int fd = StoreFileOps::CreateNew(path);
    Record("create " + path.filename().string() + (fd < 0 ? " refused" : ""));
    if (fd >= 0) names_[fd] = path.filename().string();
    return fd;
  }
  bool WriteAll(int fd, std::string_view data) override {
    return Step("write " + names_[fd], [&] { return StoreFileOps::WriteAll(fd, data); });
  }
  bool Sync(int fd) override {
    return Step("sync " + names_[fd], [&] { return StoreFileOps::Sync(fd); });
  }
  bool Close(int fd) override {
    const std::string name = names_[fd];
    const bool failing = Failing("close");
    // The real close happens even when a failure is to be shown, or the test would leak a
    // descriptor. The error is set after it, so that the real call cannot overwrite it.
    const bool closed = StoreFileOps::Close(fd);  // the descriptor is gone either way
    if (failing) errno = EIO;
    Record("close " + name);
    return closed && !failing;
  }
  bool Rename(const fs::path& from, const fs::path& to) override {
    return Step("rename " + from.filename().string() + " " + to.filename().string(),
                [&] { return StoreFileOps::Rename(from, to); });
  }
  bool SyncFolder(const fs::path& dir) override {
    return Step("syncdir " + dir.string(), [&] { return StoreFileOps::SyncFolder(dir); });
  }
  void Remove(const fs::path& path) override {
    Record("remove " + path.filename().string());
    StoreFileOps::Remove(path);
  }

  void Fail(const std::string& kind, int error) {
    std::lock_guard lock(mutex_);
    failKind_ = kind;
    failError_ = error;
  }
  void Heal() { Fail("", 0); }
  std::vector<std::string> Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
  }
  // Called with the path just before the real create, to let a test change the folder at that
  // moment. Set it before the store is made, since the writer thread may be the one to call it.
  std::function<void(const fs::path&)> beforeCreate;

 private:
  // Tells whether this kind of operation is to fail now. If so it sets errno as a failed system
  // call would and records "<kind> failed" in place of the operation. After Heal the kind is
  // empty, which matches no operation.
  bool Failing(const std::string& kind) {
    std::lock_guard lock(mutex_);
    if (failKind_ != kind) return false;
    errno = failError_;
    calls_.push_back(kind + " failed");
    return true;
  }
  // Records an operation and runs it, or fails it without running it. The kind is the first word
  // of the record: "rename store.json.tmp-1 store.json" gives "rename".
  template <typename Fn>
  bool Step(const std::string& call, Fn fn) {
    const std::string kind = call.substr(0, call.find(' '));
    if (Failing(kind)) return false;
    Record(call);
    return fn();
  }
  void Record(const std::string& call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(call);
  }
  std::mutex mutex_;
  std::vector<std::string> calls_;
  // File names by descriptor. The system reuses descriptor numbers, so each successful create
  // replaces the entry left by an earlier file.
  std::map<int, std::string> names_;
  std::string failKind_;
  int failError_ = 0;
};

// Looks for ".tmp" anywhere in the name, so that a leftover is found whatever the rest of its name
// is.
std::vector<fs::path> Temporaries(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".tmp") != std::string::npos) out.push_back(e.path());
  return out;
}

// The order is what makes a save survive a crash: the data is on disk before the rename makes it
// visible, so store.json holds either the old text or the new. The folder flush then makes the
// rename itself last.
TEST_F(KeyValueStoreTest, EachSaveWritesAFreshTemporaryFlushesItRenamesItOverTheFileAndFlushesTheFolder) {
  auto ops = std::make_shared<RecordingOps>();
  engine::KeyValueStore store(dir_, ops);
  std::vector<std::string> temporaries;
  for (const char* value : {"1", "2"}) {
    ops->Clear();
    store.SetString("a", value);
    ASSERT_TRUE(store.Flush());
    const std::vector<std::string> calls = ops->Calls();
    ASSERT_EQ(calls.size(), 6u) << testing::PrintToString(calls);
    // "create " is 7 characters long, so the rest of the first record is the temporary's name,
    // which the other records must repeat.
    const std::string temp = calls[0].substr(7);
    EXPECT_TRUE(temp.starts_with("store.json.tmp-")) << temp;
    EXPECT_THAT(calls, testing::ElementsAre("create " + temp, "write " + temp, "sync " + temp, "close " + temp,
                                            "rename " + temp + " store.json", "syncdir " + dir_.string()));
    temporaries.push_back(temp);
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file()))["a"], value);
  }
  EXPECT_NE(temporaries[0], temporaries[1]) << "every save has a temporary of its own";
  EXPECT_TRUE(Temporaries(dir_).empty());
}

TEST_F(KeyValueStoreTest, AFailedStepFailsTheSaveLeavesThePreviousFileAndIsRetried) {
  struct Case {
    const char* kind;
    int error;
    const char* while_;
  };
  const Case cases[] = {{"create", EACCES, "while creating"},
                        {"write", ENOSPC, "while writing"},
                        {"sync", EIO, "while flushing"},
                        {"close", EIO, "while closing"},
                        {"rename", EXDEV, "while renaming"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Each case starts in a folder of its own making; the store of the previous case is gone by
    // now, and so is its lock.
    fs::remove_all(dir_ / "d");
    auto ops = std::make_shared<RecordingOps>();
    engine::KeyValueStore store(dir_ / "d", ops);
    store.SetString("a", "old");
    ASSERT_TRUE(store.Flush());
    problems_.clear();
    const std::string before = ReadFile(dir_ / "d/store.json");

    ops->Fail(c.kind, c.error);
    store.SetString("a", "new");
    EXPECT_FALSE(store.Flush());
    // A second failed try must leave the same state and add no second message.
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(ReadFile(dir_ / "d/store.json"), before);
    EXPECT_TRUE(Temporaries(dir_ / "d").empty()) << "the failed temporary is removed";
    // The report joins the system's error text and the step, for example "No space left on device
    // while writing", so it tells both what went wrong and where.
    EXPECT_THAT(Reported(), OneLineWith(std::string(std::strerror(c.error)) + " " + c.while_));
    EXPECT_THAT(Notices(), testing::ElementsAre(std::string("Progress could not be saved: ") + std::strerror(c.error)));

    ops->Heal();
    EXPECT_TRUE(store.Flush());  // the next try goes through
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir_ / "d/store.json"))["a"], "new");
  }
}

// The rename has happened, but without the folder on disk the save may not survive a power cut.
TEST_F(KeyValueStoreTest, AFailedFolderFlushFailsTheSaveToo) {
  auto ops = std::make_shared<RecordingOps>();
  engine::KeyValueStore store(dir_, ops);
  ops->Fail("syncdir", EIO);
  store.SetString("a", "1");
  EXPECT_FALSE(store.Flush());
  EXPECT_THAT(Reported(), OneLineWith("Input/output error while flushing the folder"));
  ops->Heal();
  EXPECT_TRUE(store.Flush());
}

TEST_F(KeyValueStoreTest, ALinkPlantedAtTheTemporaryNameIsNeverFollowed) {
  WriteFile(dir_ / "victim", "precious");
  auto ops = std::make_shared<RecordingOps>();
  int planted = 0;
  ops->beforeCreate = [&](const fs::path& path) {
    // Plants the link for the first create alone, at the very name the store has chosen. That
    // create has to be refused, and a later one gets through and completes the save.
    if (planted++ == 0) fs::create_symlink(dir_ / "victim", path);
  };
  engine::KeyValueStore store(dir_, ops);
  store.SetString("a", "1");
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(ReadFile(dir_ / "victim"), "precious");
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file()))["a"], "1");
  EXPECT_TRUE(ops->Calls()[0].ends_with(" refused")) << testing::PrintToString(ops->Calls());
}

TEST_F(KeyValueStoreTest, TemporariesLeftByAKilledRunAreRemovedButWhatTheyLinkToIsNot) {
  WriteFile(dir_ / "victim", "precious");
  WriteFile(dir_ / "store.json.tmp-0123456789abcdef", "{\"half");
  fs::create_symlink(dir_ / "victim", dir_ / "store.json.tmp-fedcba9876543210");
  engine::KeyValueStore store(dir_);
  // Opening the store is enough to clear them; no save is needed. Removing a link takes away the
  // link itself, so the file it points to must keep its text.
  EXPECT_TRUE(Temporaries(dir_).empty());
  EXPECT_EQ(ReadFile(dir_ / "victim"), "precious");
}

// store.json may be a link the player made, for example into a synced folder: the file it names is read
// and replaced in its own folder, and the link stays.
TEST_F(KeyValueStoreTest, ALinkedStoreFileIsFollowedAndReplacedBesideItsTarget) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link -> target, as written in the link
    std::string target;                                      // the file the chain ends at
    bool exists;
  };
  // A relative target counts from the folder that holds the link, here "data". In the "chain" case
  // store.json leads to data/hop.json, and that to sync/real.json.
  const Case cases[] = {
      {"relative", {{"store.json", "../sync/real.json"}}, "sync/real.json", true},
      {"absolute", {{"store.json", "@/sync/real.json"}}, "sync/real.json", true},
      {"chain", {{"store.json", "hop.json"}, {"hop.json", "../sync/real.json"}}, "sync/real.json", true},
      {"dangling", {{"store.json", "../sync/new.json"}}, "sync/new.json", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path root = dir_ / c.name;
    fs::create_directories(root / "data");
    fs::create_directories(root / "sync");
    if (c.exists) WriteFile(root / c.target, "{\"a\": \"saved\"}");
    for (const auto& [link, target] : c.links) {
      std::string to = target;
      // "@" stands for this case's root folder, whose full path is not known until the test runs.
      if (to.starts_with("@")) to = root.string() + to.substr(1);
      fs::create_symlink(to, root / "data" / link);
    }
    {
      engine::KeyValueStore store(root / "data");
      EXPECT_EQ(store.GetString("a"), c.exists ? "saved" : "");
      // weakly_canonical also accepts a path whose last part does not exist, as in the "dangling"
      // case, where the file is not there until the first save.
      EXPECT_EQ(fs::weakly_canonical(store.FilePath()), fs::weakly_canonical(root / c.target));
      store.SetString("a", "changed");
      ASSERT_TRUE(store.Flush());
    }
    EXPECT_TRUE(fs::is_symlink(root / "data/store.json"));
    EXPECT_EQ(nlohmann::json::parse(ReadFile(root / c.target))["a"], "changed");
    // The temporary belongs beside the target, not beside the link: a rename works within one file
    // system, and a link may lead to another.
    EXPECT_TRUE(Temporaries(root / "sync").empty());
    EXPECT_TRUE(Reported().empty()) << testing::PrintToString(Reported());
  }
}

// One writer per data folder: a second store (another instance of the program) reads the save but
// keeps its own changes in memory, and says so once.
TEST_F(KeyValueStoreTest, ASecondStoreOnTheFolderReadsTheSaveButNeverWritesIt) {
  // Both stores live in one process here, so the lock has to keep apart two stores of the same
  // process as well as two programs.
  auto first = std::make_unique<engine::KeyValueStore>(dir_);
  first->SetString("a", "first");
  ASSERT_TRUE(first->Flush());
  {
    engine::KeyValueStore second(dir_);
    EXPECT_TRUE(second.IsUnsaved());
    EXPECT_EQ(second.GetString("a"), "first");
    EXPECT_THAT(Reported(), OneLineWith("another Tolvane is using the data folder " + dir_.string()));
    EXPECT_THAT(Notices(), testing::ElementsAre(testing::HasSubstr("progress here will not be saved")));
    second.SetString("a", "second");
    second.SetString("b", "second");
    EXPECT_TRUE(second.Flush()) << "by design, not a failure";
    first->SetString("c", "first");
    ASSERT_TRUE(first->Flush());
  }
  EXPECT_EQ(Reported().size(), 1u);
  // The first store's values are there and "b" is not, so the second wrote nothing, neither in
  // Flush nor in its destructor.
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file())), (nlohmann::json{{"a", "first"}, {"c", "first"}}));
  first.reset();
  engine::KeyValueStore next(dir_);
  EXPECT_FALSE(next.IsUnsaved()) << "the lock goes with the store";
}

// The browser's tabs share one folder in memory each, which no file lock spans: the page's own lock says
// another tab writes the save, and the store then behaves as the second instance above, on its own.
TEST_F(KeyValueStoreTest, AStoreToldTheSaveIsHeldElsewhereReadsItAndKeepsToMemory) {
  WriteFile(file(), R"({"a":"saved"})");
  {
    engine::KeyValueStore::Options options;
    options.heldElsewhere = true;
    int writes = 0;
    options.onWritten = [&writes] { ++writes; };
    // Options are passed with heldElsewhere set although no other store is open, so the refusal to
    // save comes from the option and not from a lock.
    engine::KeyValueStore tab(dir_, options);
    EXPECT_TRUE(tab.IsUnsaved());
    EXPECT_EQ(tab.GetString("a"), "saved");
    EXPECT_THAT(Notices(), testing::ElementsAre(testing::HasSubstr("progress here will not be saved")));
    tab.SetString("a", "changed");
    EXPECT_TRUE(tab.Flush());
    EXPECT_EQ(writes, 0) << "nothing to copy on to where saves last";
    // Opened while the first store still lives; if that one had taken the file lock, this one
    // would be unsaved.
    engine::KeyValueStore writer(dir_);
    EXPECT_FALSE(writer.IsUnsaved()) << "the file lock was never taken";
  }
  EXPECT_EQ(ReadFile(file()), R"({"a":"saved"})");
}

// A file the store cannot read at all is not damaged data: it is left alone, and nothing is saved over it.
TEST_F(KeyValueStoreTest, AStoreFileThatCannotBeReadIsLeftAloneAndNothingIsSaved) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* why;
  };
  std::vector<Case> cases = {
      {"a folder", [](const fs::path& f) { fs::create_directories(f); }, "not a regular file"},
  };
  if (geteuid() != 0)  // root reads every file whatever its mode; the end-to-end tests drop to nobody
    cases.push_back({"mode 000",
                     [](const fs::path& f) {
                       WriteFile(f, "{}");
                       fs::permissions(f, fs::perms::none);
                     },
                     "Permission denied"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    problems_.clear();
    const fs::path dir = dir_ / c.name;
    fs::create_directories(dir);
    c.make(dir / "store.json");
    engine::KeyValueStore store(dir);
    EXPECT_TRUE(store.IsUnsaved());
    EXPECT_THAT(Reported(), OneLineWith(std::string("cannot read ") + (dir / "store.json").string()));
    EXPECT_THAT(Reported()[0], testing::HasSubstr(c.why));
    EXPECT_THAT(Notices(), testing::ElementsAre("The saved game cannot be read: progress will not be saved"));
    store.SetString("a", "1");
    // Unlike a second instance, whose Flush reports success with changes kept in memory, a store
    // that cannot read its save reports failure once something has changed.
    EXPECT_FALSE(store.Flush()) << "the run's progress is lost, and the exit says so";
    EXPECT_TRUE(Unreadables(dir).empty());
    fs::permissions(dir / "store.json", fs::perms::owner_all);
  }
}

// Adds the saving and restoring of the two environment variables that decide the data folder, so
// that the tests can change them without affecting later ones.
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
  // Leaves the optional empty when the variable is unset, and Restore then unsets it again; a
  // variable set to empty text is put back as such.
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
  // The argument wins over both variables and is used as given, without "tolvane" added, while the
  // other two places get a folder of that name. Missing parents are made as well.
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

TEST_F(DataDirTest, FailsWhenNoFolderCanBeFound) {
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  EXPECT_THROW(engine::DataDir::Resolve(""), std::runtime_error);
}

// A folder that cannot be made is the store's to report, with the reason.
TEST_F(KeyValueStoreTest, AFolderThatCannotBeMadeKeepsTheStoreInMemoryAndSaysSo) {
  WriteFile(dir_ / "file", "x");
  // A regular file stands where a parent folder is needed, so the folder cannot be made. Resolve
  // still returns the path without throwing, and the store finds and reports the problem when it
  // opens.
  engine::KeyValueStore store(engine::DataDir::Resolve((dir_ / "file/data").string()));
  EXPECT_TRUE(store.IsUnsaved());
  EXPECT_THAT(Reported(), OneLineWith("cannot use the data folder"));
  EXPECT_TRUE(store.Flush());  // nothing changed yet, nothing lost
  store.SetString("a", "1");
  EXPECT_FALSE(store.Flush());
}

}  // namespace

namespace {

// What is at store.json when the store opens, made in the data folder.
struct NotASave {
  const char* name;
  std::function<void(const fs::path& file)> make;
  // The reason expected in parentheses in the report; it is matched word for word.
  const char* why;
};

// A store.json that is no file to read is refused at once, without waiting on it, reading it or taking
// the lock; it stays as it was and nothing else appears in the folder.
TEST_F(KeyValueStoreTest, AStoreFileThatIsNotAFileToReadIsRefusedAtOnceWithoutTheLock) {
  // Opening a FIFO for reading normally waits for a writer, and /dev/zero has no end, so a store
  // that did not check the kind of file first could hang here. The last case is 1048577 bytes, one
  // more than the limit.
  const NotASave cases[] = {
      {"FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }, "it is a FIFO, not a regular file"},
      {"folder", [](const fs::path& f) { fs::create_directory(f); }, "it is a folder, not a regular file"},
      {"/dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
       "it is a character device, not a regular file"},
      {"over the cap", [](const fs::path& f) { WriteFile(f, std::string((1 << 20) + 1, ' ')); },
       "it is larger than 1 MB, the most it may be"},
  };
  for (const NotASave& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(file());
    problems_.clear();
    {
      // The scope ends before the folder is listed, so the check also covers what the destructor
      // might leave behind.
      engine::KeyValueStore store(dir_);
      EXPECT_TRUE(store.IsMemoryOnly());
      store.SetString("a", "1");
      EXPECT_FALSE(store.Flush());
    }
    EXPECT_THAT(Reported(), OneLineWith("cannot read " + file().string() + " (" + c.why + "); it is left as it is"));
    EXPECT_THAT(Notices(), testing::ElementsAre("The saved game cannot be read: progress will not be saved"));
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(dir_)) left.push_back(e.path().filename());
    EXPECT_THAT(left, testing::ElementsAre("store.json")) << "no lock, no temporary, nothing moved aside";
  }
}

// A dangling link is a save not made yet: the first write makes the file it names, and the link stays.
TEST_F(KeyValueStoreTest, ADanglingLinkIsFollowedToWhereTheSaveIsMade) {
  fs::create_symlink("elsewhere.json", file());
  {
    engine::KeyValueStore store(dir_);
    store.SetString("a", "1");
    EXPECT_TRUE(store.Flush());
  }
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_EQ(nlohmann::json::parse(ReadFile(dir_ / "elsewhere.json")), (nlohmann::json{{"a", "1"}}));
  EXPECT_TRUE(Reported().empty());
}

// store.lock removed while a store runs: the store locks the file at the path again before it writes,
// and when another instance locked a new one first, it writes nothing more and says so.
TEST_F(KeyValueStoreTest, ARemovedLockFileIsTakenAgainOrTheSaveIsLeftToItsNewHolder) {
  // A file lock belongs to the open file, not to its name. Once store.lock is removed, the first
  // store still holds a lock on a file nobody else can find, and a new file under that name can be
  // locked by another.
  engine::KeyValueStore first(dir_);
  first.SetString("who", "first");
  ASSERT_TRUE(first.Flush());

  fs::remove(dir_ / "store.lock");
  first.SetString("who", "first again");
  EXPECT_TRUE(first.Flush()) << "nobody else holds the folder: the lock is taken again";
  EXPECT_TRUE(fs::exists(dir_ / "store.lock"));
  EXPECT_TRUE(Reported().empty());

  fs::remove(dir_ / "store.lock");
  engine::KeyValueStore second(dir_);
  EXPECT_FALSE(second.IsUnsaved()) << "the second finds no lock held on the file there";
  second.SetString("who", "second");
  ASSERT_TRUE(second.Flush());
  // The path now names the second store's lock file, so the first must notice the change before it
  // writes and give up its save.
  first.SetString("who", "first, late");
  EXPECT_FALSE(first.Flush());
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file()))["who"], "second") << "one writer only";
  EXPECT_THAT(Reported(), OneLineWith("was lost and another Tolvane holds it now"));
  EXPECT_THAT(Notices(), testing::ElementsAre("Another Tolvane took over this save: progress here will not be saved"));
}

// Messages quote paths through the printable filter: a folder name cannot colour the terminal or ring it.
TEST_F(KeyValueStoreTest, EscapeCodesInAPathAreShownAsBytes) {
  // Holds an escape sequence that turns text red, and a bell. The damaged file inside it makes the
  // store report a message that has to quote the path.
  const fs::path odd = dir_ / "a\x1b[31mred\x07";
  fs::create_directories(odd);
  WriteFile(odd / "store.json", "not json");
  engine::KeyValueStore store(odd);
  ASSERT_EQ(Reported().size(), 1u);
  EXPECT_EQ(Reported()[0].find_first_of("\x1b\x07"), std::string::npos) << Reported()[0];
  // Each control byte appears as four printable characters, a backslash, an x and two capital hex
  // digits, so the path can still be recognised.
  EXPECT_THAT(Reported()[0], testing::HasSubstr("a\\x1B[31mred\\x07/store.json cannot be used"));
}

}  // namespace
