#include "engine/store/KeyValueStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utf8.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/device/Log.h"
#include "engine/device/TerminalText.h"
#include "engine/store/AtomicWriter.h"
#include "engine/store/FileReader.h"
#include "engine/ui/Notice.h"

namespace engine {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::string>;

namespace {

constexpr auto kRetryAfter = std::chrono::seconds(1);
constexpr int kLockAttempts = 8;
constexpr std::size_t kShownChars = 300;

// ---- stores alive in this process, for the exit and signal flush ----

struct Registry {
  // A store leaves the set under this mutex too, so none can be destroyed while a loop is using
  // it.
  std::mutex mutex;  // held while flushing every store
  std::set<KeyValueStore*> live;
  std::mutex hooksMutex;  // apart, because a writer may report while a flush waits for it
  KeyValueStore::Reporter reporter;
  std::function<void()> signalCleanup;
};

Registry& Live() {
  static Registry* registry = new Registry;  // never destroyed: atexit handlers may still need it
  return *registry;
}

std::atomic<KeyValueStore*> gDefault{nullptr};
// The read end, then the write end; each byte sent is a signal number.
int gSignalPipe[2] = {-1, -1};

void OnSignal(int signo) {
  // SIGINT and SIGTERM are small numbers, so one byte holds either.
  unsigned char b = static_cast<unsigned char>(signo);
  // Only async-signal-safe work here; the watcher thread flushes.
  [[maybe_unused]] ssize_t n = ::write(gSignalPipe[1], &b, 1);
}

// Handles a single signal: it blocks until the handler sends a byte, saves, cleans up and ends the
// process by that same signal, so a parent sees the true cause of death.
void WatchSignals() {
  unsigned char b = 0;
  while (::read(gSignalPipe[0], &b, 1) < 0 && errno == EINTR) {
  }
  // Flush comes before the freeze because a frozen store writes nothing more, and the freeze
  // before the cleanup because that may remove the folder being written to.
  KeyValueStore::FlushAll();
  KeyValueStore::FreezeAll();  // the game runs on until the signal ends it, but nothing more is written
  std::function<void()> cleanup;
  {
    std::lock_guard lock(Live().hooksMutex);
    cleanup = Live().signalCleanup;
  }
  if (cleanup) cleanup();
  // Without the default action back in place, the kill below would only run OnSignal again.
  std::signal(b, SIG_DFL);
  ::kill(::getpid(), b);  // to the process, so a thread that does not block it takes it
}

void InstallHandler(int signo) {
  struct sigaction old {};
  if (sigaction(signo, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  // System calls interrupted elsewhere in the program resume where they can, instead of failing
  // with EINTR.
  sa.sa_flags = SA_RESTART;
  sigaction(signo, &sa, nullptr);
}

// The log gets every problem; a reporter, when set, replaces both the standard error line and the
// screen notice.
void Report(const KeyValueStore::Problem& problem) {
  Log::Error("Store: " + problem.detail);
  // Copied out so that the reporter runs without hooksMutex and may itself call SetReporter.
  KeyValueStore::Reporter reporter;
  {
    std::lock_guard lock(Live().hooksMutex);
    reporter = Live().reporter;
  }
  if (reporter) {
    reporter(problem);
    return;
  }
  std::fprintf(stderr, "tolvane: %s\n", problem.detail.c_str());
  if (!problem.notice.empty()) Notice::Post(problem.notice);
}

std::string ErrorText(int err) { return std::strerror(err); }

// A path as the messages quote it: nothing in a folder's name can reach the terminal as a control.
std::string Shown(const fs::path& path) { return Printable(path.string(), kShownChars); }

// ---- the file ----

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Follows `file`'s links to the file they name, then reads it.
FileReader::Result ReadStoreFile(fs::path& file) {
  if (const int err = AtomicWriter::FollowLinks(file)) return {FileReader::Outcome::Refused, "", ErrorText(err)};
  return FileReader::Read(file, FileReader::kSaveCap);
}

// Moves the file to a free name beside it; the path moved to, or empty when it could not be moved.
fs::path MoveAside(const fs::path& file) {
  fs::path base = file;
  base += ".unreadable-" + UtcStamp();
  fs::path target = base;
  std::error_code ec;
  // symlink_status also counts a dangling link as a taken name. When the base name is taken, -1,
  // -2 and so on are tried.
  for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n)
    target = fs::path(base.string() + "-" + std::to_string(n));
  fs::rename(file, target, ec);
  return ec ? fs::path() : target;
}

// Whether the open lock file is still the one at `path`, not one removed or replaced since.
bool IsAtPath(int fd, const fs::path& path) {
  struct stat held {
  }, there{};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &there) == 0 && held.st_dev == there.st_dev &&
         held.st_ino == there.st_ino;
}

bool IsUtf8(const std::string& s) { return utf8::is_valid(s.begin(), s.end()); }

}  // namespace

// ---- life ----

KeyValueStore::KeyValueStore() { StartWriter(); }

KeyValueStore::KeyValueStore(const fs::path& dataDir, Options options, std::shared_ptr<StoreFileOps> ops)
    : ops_(ops ? std::move(ops) : std::make_shared<StoreFileOps>()), options_(std::move(options)) {
  // Open comes first because StartWriter starts a thread only when file_ is set. No lock is needed
  // yet, as no other thread knows this store.
  Open(dataDir);
  StartWriter();
}

KeyValueStore::~KeyValueStore() {
  {
    std::lock_guard lock(Live().mutex);
    Live().live.erase(this);
  }
  KeyValueStore* self = this;
  gDefault.compare_exchange_strong(self, nullptr);
  Flush();
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
  ReleaseLock();  // after the last write
}

void KeyValueStore::Open(const fs::path& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (!fs::is_directory(dataDir)) {
    KeepToMemory(true,
                 "cannot use the data folder " + Shown(dataDir) + (ec ? " (" + ec.message() + ")" : "") +
                     "; progress will not be saved",
                 "Progress cannot be saved: the data folder cannot be used");
    return;
  }
  // Read before locking, so that a file that cannot be read is refused without holding the folder.
  fs::path file = dataDir / kFileName;
  FileReader::Result read = ReadStoreFile(file);
  std::string lockWhy;
  const bool locked = read.outcome != FileReader::Outcome::Refused && !options_.heldElsewhere && Lock(dataDir, lockWhy);
  // Again under the lock: the instance that held it before may have written since.
  if (locked) read = ReadStoreFile(file);
  if (read.outcome == FileReader::Outcome::Refused) {
    ReleaseLock();
    KeepToMemory(true,
                 "cannot read " + Shown(dataDir / kFileName) + " (" + read.why +
                     "); it is left as it is and this run's progress will not be saved",
                 "The saved game cannot be read: progress will not be saved");
    return;
  }
  std::optional<std::string> unusable;
  if (read.outcome == FileReader::Outcome::Read) unusable = Parse(read.text, values_);
  if (unusable) values_.clear();

  if (!locked) {
    if (lockWhy.empty())
      KeepToMemory(false,
                   "another Tolvane is using the data folder " + Shown(dataDir) +
                       "; this one plays on in memory and its progress will not be saved",
                   "Another Tolvane is playing on this save: progress here will not be saved");
    else
      KeepToMemory(true,
                   "cannot lock the data folder " + Shown(dataDir) + " (" + lockWhy + "); progress will not be saved",
                   "Progress cannot be saved: the data folder cannot be used");
    return;
  }
  if (unusable) {
    fs::path aside = MoveAside(file);
    if (aside.empty()) {
      ReleaseLock();
      KeepToMemory(true,
                   Shown(file) + " cannot be used (" + *unusable +
                       ") nor moved aside; it is left as it is and this run's progress will not be saved",
                   "The saved game cannot be read: progress will not be saved");
      return;
    }
    Report({Shown(file) + " cannot be used (" + *unusable + "); moved it to " + Shown(aside) + " and started afresh",
            "The saved game was damaged: a copy was kept and a new one started"});
  }
  file_ = file;
  RemoveStaleTemporaries();
}

// Takes the lock on the file at the path, retrying when the file is removed or replaced between the
// open and the lock: a lock on a file no longer there would keep no other instance out.
bool KeyValueStore::Lock(const fs::path& dataDir, std::string& why) {
  lockPath_ = dataDir / kLockName;
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      const int cannotCreate = errno;
      fd = ::open(lockPath_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);  // a folder that is read-only now
      if (fd < 0) {
        why = ErrorText(errno == ENOENT ? cannotCreate : errno);  // no lock file: why it could not be made
        return false;
      }
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      why = errno == EWOULDBLOCK ? "" : ErrorText(errno);
      ::close(fd);
      return false;
    }
    if (IsAtPath(fd, lockPath_)) {
      lockFd_ = fd;
      return true;
    }
    ::close(fd);
  }
  why = "its lock file keeps changing";
  return false;
}

void KeyValueStore::ReleaseLock() {
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

// Before each write: a lock file removed or replaced while this instance runs lets another one lock the
// new file, so the lock is taken again on the file there now, and nothing is written without it.
// False only when another instance holds the lock now; a folder that cannot be used at all is left to
// the write to find and report.
bool KeyValueStore::KeepLock() {
  if (lockFd_ >= 0 && IsAtPath(lockFd_, lockPath_)) return true;
  ReleaseLock();
  std::string why;
  return Lock(lockPath_.parent_path(), why) || !why.empty();
}

// `failed` decides what Flush answers once there are changes: false when it is set, true when
// another instance holds the folder. Callers must return without setting file_.
void KeyValueStore::KeepToMemory(bool failed, const std::string& detail, const std::string& notice) {
  unsaved_ = true;
  failed_ = failed;
  Report({detail, notice});
}

// Temporary files left by a run that was killed mid-write; only the lock holder writes them.
void KeyValueStore::RemoveStaleTemporaries() const {
  const std::string prefix = file_.filename().string() + AtomicWriter::kTempInfix;
  std::error_code ec;
  for (fs::directory_iterator it(file_.parent_path(), ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().starts_with(prefix)) ops_->Remove(it->path());
}

void KeyValueStore::StartWriter() {
  // A writer_ that is not joinable tells SetString, DeleteKey and Flush to call WriteNow or, in a
  // memory-only store, to leave the disk alone.
  if (!IsMemoryOnly() && options_.writerThread) writer_ = std::thread([this] { WriterLoop(); });
  std::lock_guard lock(Live().mutex);
  Live().live.insert(this);
}

std::optional<std::string> KeyValueStore::Parse(const std::string& text, Values& values) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) return "it is not JSON";
  if (!json.is_object()) return "it is not a JSON object";
  for (const auto& [key, value] : json.items()) {
    if (!value.is_string()) return "the value of \"" + key + "\" is not text";
    values[key] = value.get<std::string>();
  }
  return std::nullopt;
}

// ---- values ----

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  // Checked before anything changes, because dump() throws on invalid UTF-8 and an exception
  // leaving the writer thread would end the process.
  if (!IsUtf8(key) || !IsUtf8(value)) throw std::invalid_argument("store keys and values must be UTF-8 text");
  std::unique_lock lock(mutex_);
  values_[key] = value;
  ++version_;
  if (!writer_.joinable()) {
    WriteNow(lock);
    return;
  }
  // Released before the notify so that the woken writer need not wait for it.
  lock.unlock();
  wake_.notify_one();
}

std::string KeyValueStore::GetString(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

bool KeyValueStore::HasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.count(key) != 0;
}

void KeyValueStore::DeleteKey(const std::string& key) {
  std::unique_lock lock(mutex_);
  // A missing key changes nothing, so it causes no write.
  if (values_.erase(key) == 0) return;
  ++version_;
  if (!writer_.joinable()) {
    WriteNow(lock);
    return;
  }
  lock.unlock();
  wake_.notify_one();
}

// ---- writing ----

bool KeyValueStore::Flush() {
  std::unique_lock lock(mutex_);
  if (IsMemoryOnly()) return !failed_ || version_ == 0;
  if (!writer_.joinable()) return WriteNow(lock);
  // Fixed here so that changes made during the wait do not prolong it.
  std::uint64_t target = version_;
  // With version_ and attempted_ at 5 and written_ at 4, attempted_ drops to 4, and the writer
  // sees a version to try without waiting out its pause.
  if (written_ < target && attempted_ >= target) {
    attempted_ = written_;  // the last try failed: try again now
    wake_.notify_one();
  }
  // A frozen store may never try the target, so freezing ends the wait too.
  done_.wait(lock, [&] { return attempted_ >= target || frozen_; });
  return written_ >= target;
}

void KeyValueStore::WriterLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    auto pending = [&] { return stop_ || version_ != attempted_; };
    if (written_ != attempted_) {
      // The last write failed: try again after a while even without a new change.
      if (!wake_.wait_for(lock, kRetryAfter, pending)) attempted_ = written_;
    } else {
      wake_.wait(lock, pending);
    }
    if (frozen_) return;
    // A stop ends the loop only when no version is left untried, so changes still pending at
    // shutdown get one attempt.
    if (version_ == attempted_) {
      if (stop_) return;
      continue;
    }
    // Taken under the same lock as the copy, so `target` names exactly what the snapshot holds.
    // Changes made during the write share the next one: versions 6, 7 and 8 cost a single write of
    // 8.
    std::uint64_t target = version_;
    Values snapshot = values_;
    writing_ = true;
    lock.unlock();
    bool ok = WriteFile(snapshot);
    if (ok && options_.onWritten) options_.onWritten();
    lock.lock();
    writing_ = false;
    // Advanced on failure as well, so Flush stops waiting; the gap to written_ marks the failure.
    attempted_ = target;
    if (ok) written_ = target;
    done_.notify_all();
  }
}

// Call with the lock held. It is released once a write was tried, but still held on the early
// returns.
bool KeyValueStore::WriteNow(std::unique_lock<std::mutex>& lock) {
  if (IsMemoryOnly() || written_ == version_) return true;
  if (frozen_) return false;
  const std::uint64_t target = version_;
  // The mutex stays held during the write, so the live map can be passed without a copy.
  const bool ok = WriteFile(values_);
  attempted_ = target;
  if (ok) written_ = target;
  // Released before the hook, which may then use the store.
  lock.unlock();
  if (ok && options_.onWritten) options_.onWritten();
  return ok;
}

bool KeyValueStore::WriteFile(const Values& snapshot) {
  if (!KeepLock()) {
    if (!failing_)
      Report({"the lock on " + Shown(lockPath_.parent_path()) +
                  " was lost and another Tolvane holds it now; this one's newest progress is in memory only",
              "Another Tolvane took over this save: progress here will not be saved"});
    failing_ = true;
    return false;
  }
  const std::string text = nlohmann::json(snapshot).dump(2) + "\n";
  if (auto failure = AtomicWriter::Write(file_, text, ops_.get())) {
    if (!failing_)
      Report({"cannot save to " + Shown(file_) + " (" + Printable(failure->text, kShownChars) +
                  "); will try again, and the newest progress is in memory only",
              "Progress could not be saved: " + ErrorText(failure->error)});
    else
      Log::Error("Store: cannot save to " + Shown(file_) + " (" + ErrorText(failure->error) + ")");
    failing_ = true;
    return false;
  }
  if (failing_) Report({"saved to " + Shown(file_) + " again", ""});
  failing_ = false;
  return true;
}

// ---- process-wide ----

KeyValueStore& KeyValueStore::Default() {
  // Loaded once, so a SetDefault on another thread cannot make it null between test and use.
  if (KeyValueStore* store = gDefault.load()) return *store;
  static KeyValueStore* memoryOnly = new KeyValueStore();  // outlives every static that may use it
  return *memoryOnly;
}

void KeyValueStore::SetDefault(KeyValueStore* store) { gDefault = store; }

void KeyValueStore::SetReporter(Reporter reporter) {
  std::lock_guard lock(Live().hooksMutex);
  Live().reporter = std::move(reporter);
}

void KeyValueStore::ReportProblem(const Problem& problem) { Report(problem); }

void KeyValueStore::SetSignalCleanup(std::function<void()> cleanup) {
  std::lock_guard lock(Live().hooksMutex);
  Live().signalCleanup = std::move(cleanup);
}

void KeyValueStore::FreezeAll() {
  std::lock_guard lock(Live().mutex);
  for (KeyValueStore* store : Live().live) {
    std::unique_lock storeLock(store->mutex_);
    store->frozen_ = true;
    store->wake_.notify_all();
    // The wait lets go of the store's mutex so that its writer can finish. A store without a
    // writer writes with that mutex held, so taking it was wait enough.
    store->done_.wait(storeLock, [store] { return !store->writing_; });
  }
}

bool KeyValueStore::FlushAll() {
  std::lock_guard lock(Live().mutex);
  bool all = true;
  // Flush stands before the && so that one failure does not skip the remaining stores.
  for (KeyValueStore* store : Live().live) all = store->Flush() && all;
  return all;
}

void KeyValueStore::InstallExitFlush() {
  static std::once_flag once;
  std::call_once(once, [] {
    Live();  // made before the atexit handler is registered, so it outlives it
    std::atexit([] { FlushAll(); });
    if (!kThreads) return;  // nothing is left to write at a signal: every change is written at once
    if (::pipe2(gSignalPipe, O_CLOEXEC) != 0) {
      Log::Error("Store: cannot watch for SIGINT and SIGTERM; they will not flush the store");
      return;
    }
    // Detached because it may block in read for the whole run. The handlers come last, once the
    // pipe and its reader exist.
    std::thread(WatchSignals).detach();
    InstallHandler(SIGINT);
    InstallHandler(SIGTERM);
  });
}

}  // namespace engine
