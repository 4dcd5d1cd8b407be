#include "engine/store/KeyValueStore.h"

#include <fcntl.h>
#include <unistd.h>
#include <utf8.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/device/Log.h"

namespace engine {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::string>;

namespace {

constexpr auto kRetryAfter = std::chrono::seconds(1);

// ---- stores alive in this process, for the exit and signal flush ----

struct Registry {
  std::mutex mutex;
  std::set<KeyValueStore*> live;
};

Registry& Live() {
  static Registry* registry = new Registry;  // never destroyed: atexit handlers may still need it
  return *registry;
}

std::atomic<KeyValueStore*> gDefault{nullptr};
int gSignalPipe[2] = {-1, -1};

void OnSignal(int signo) {
  unsigned char b = static_cast<unsigned char>(signo);
  // Only async-signal-safe work here; the watcher thread flushes.
  [[maybe_unused]] ssize_t n = ::write(gSignalPipe[1], &b, 1);
}

void WatchSignals() {
  unsigned char b = 0;
  while (::read(gSignalPipe[0], &b, 1) < 0 && errno == EINTR) {
  }
  KeyValueStore::FlushAll();
  std::signal(b, SIG_DFL);
  ::kill(::getpid(), b);  // to the process, so a thread that does not block it takes it
}

void InstallHandler(int signo) {
  struct sigaction old {};
  if (sigaction(signo, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(signo, &sa, nullptr);
}

// ---- the file ----

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Why the file cannot be used, or nothing when `values` holds its contents.
std::optional<std::string> ReadValues(const fs::path& file, Values& values) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "it cannot be opened";
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return "it cannot be read";
  nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_discarded()) return "it is not JSON";
  if (!json.is_object()) return "it is not a JSON object";
  for (const auto& [key, value] : json.items()) {
    if (!value.is_string()) return "the value of \"" + key + "\" is not text";
    values[key] = value.get<std::string>();
  }
  return std::nullopt;
}

// Moves the file to a free name beside it; the path moved to, or empty when it could not be moved.
fs::path MoveAside(const fs::path& file) {
  fs::path base = file;
  base += ".unreadable-" + UtcStamp();
  fs::path target = base;
  for (int n = 1; fs::exists(target); ++n) target = fs::path(base.string() + "-" + std::to_string(n));
  std::error_code ec;
  fs::rename(file, target, ec);
  return ec ? fs::path() : target;
}

bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void SyncFolder(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool IsUtf8(const std::string& s) { return utf8::is_valid(s.begin(), s.end()); }

}  // namespace

// ---- life ----

KeyValueStore::KeyValueStore() { StartWriter(); }

KeyValueStore::KeyValueStore(const fs::path& dataDir) {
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
}

void KeyValueStore::Open(const fs::path& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (!fs::is_directory(dataDir, ec)) {
    Log::Error("Store: cannot use the data folder " + dataDir.string() + "; keeping values in memory only");
    return;
  }
  fs::path file = dataDir / kFileName;
  if (!fs::exists(fs::symlink_status(file, ec))) {
    file_ = file;
    return;
  }
  std::optional<std::string> why = ReadValues(file, values_);
  if (!why) {
    file_ = file;
    return;
  }
  values_.clear();
  fs::path aside = MoveAside(file);
  if (aside.empty()) {
    Log::Error("Store: " + file.string() + " cannot be read (" + *why +
               ") nor moved aside; keeping values in memory only so that it is not overwritten");
    return;
  }
  Log::Error("Store: " + file.string() + " cannot be read (" + *why + "); moved it to " + aside.string() +
             " and started empty");
  file_ = file;
}

void KeyValueStore::StartWriter() {
  if (!IsMemoryOnly()) writer_ = std::thread([this] { WriterLoop(); });
  std::lock_guard lock(Live().mutex);
  Live().live.insert(this);
}

// ---- values ----

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  if (!IsUtf8(key) || !IsUtf8(value)) throw std::invalid_argument("store keys and values must be UTF-8 text");
  {
    std::lock_guard lock(mutex_);
    values_[key] = value;
    ++version_;
  }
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
  {
    std::lock_guard lock(mutex_);
    if (values_.erase(key) == 0) return;
    ++version_;
  }
  wake_.notify_one();
}

// ---- writing ----

bool KeyValueStore::Flush() {
  if (IsMemoryOnly()) return true;
  std::unique_lock lock(mutex_);
  std::uint64_t target = version_;
  if (written_ < target && attempted_ >= target) {
    attempted_ = written_;  // the last try failed: try again now
    wake_.notify_one();
  }
  done_.wait(lock, [&] { return attempted_ >= target; });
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
    if (version_ == attempted_) {
      if (stop_) return;
      continue;
    }
    std::uint64_t target = version_;
    Values snapshot = values_;
    lock.unlock();
    bool ok = WriteFile(snapshot);
    lock.lock();
    attempted_ = target;
    if (ok) written_ = target;
    done_.notify_all();
  }
}

bool KeyValueStore::WriteFile(const Values& snapshot) const {
  std::string text = nlohmann::json(snapshot).dump(2) + "\n";
  fs::path temp = file_;
  temp += ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (ok && std::rename(temp.c_str(), file_.c_str()) != 0) ok = false;
  if (!ok) {
    Log::Error("Store: cannot write " + file_.string() + ": " + std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(file_.parent_path());
  return true;
}

// ---- process-wide ----

KeyValueStore& KeyValueStore::Default() {
  if (KeyValueStore* store = gDefault.load()) return *store;
  static KeyValueStore* memoryOnly = new KeyValueStore();  // outlives every static that may use it
  return *memoryOnly;
}

void KeyValueStore::SetDefault(KeyValueStore* store) { gDefault = store; }

void KeyValueStore::FlushAll() {
  std::lock_guard lock(Live().mutex);
  for (KeyValueStore* store : Live().live) store->Flush();
}

void KeyValueStore::InstallExitFlush() {
  static std::once_flag once;
  std::call_once(once, [] {
    Live();  // made before the atexit handler is registered, so it outlives it
    std::atexit([] { FlushAll(); });
    if (::pipe2(gSignalPipe, O_CLOEXEC) != 0) {
      Log::Error("Store: cannot watch for SIGINT and SIGTERM; they will not flush the store");
      return;
    }
    std::thread(WatchSignals).detach();
    InstallHandler(SIGINT);
    InstallHandler(SIGTERM);
  });
}

}  // namespace engine
