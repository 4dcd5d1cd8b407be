#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/store/StoreFileOps.h"

namespace engine {

// Persistent text values, kept in memory and in `<data dir>/store.json` (a JSON object of strings).
//
// One writer per data folder: the store holds an exclusive lock on `<data dir>/store.lock` for as long as
// it lives. A second store on the same folder (another instance of the program) reads what is saved but
// keeps every change in memory, and says so. A lock file removed or replaced while the store runs is
// noticed at the next write and locked again; when another instance holds the new one, nothing more is
// written here.
//
// SetString returns at once: a writer thread persists the newest snapshot promptly and atomically
// (engine::AtomicWriter). A store.json that is a symbolic link is followed: the file it names is the one
// replaced, beside itself. Flush waits for the write; the destructor flushes.
//
// A store.json whose contents cannot be used is renamed aside to store.json.unreadable-<UTC time>, never
// overwritten, and the store starts empty. One that cannot be read at all (no access, an I/O error, not a
// regular file, larger than a save can be) is left alone, no lock is taken, and the store keeps to memory
// for this run.
//
// Whatever the player must hear about (the folder or file cannot be used, a save failed, another instance
// holds the folder) is reported once as it happens: by default one line on standard error and a short
// message on screen (engine::Notice).
//
// Where there are no threads (the browser), each change is written the same way before SetString returns,
// and a hook then copies the folder on to where it lasts.
//
// Values must be UTF-8 text. All members may be called from any thread.
class KeyValueStore {
 public:
  static constexpr const char* kFileName = "store.json";
  static constexpr const char* kLockName = "store.lock";

  struct Problem {
    std::string detail;  // a line for the terminal
    std::string notice;  // a short text for the screen
  };
  using Reporter = std::function<void(const Problem&)>;

#ifdef __EMSCRIPTEN__
  static constexpr bool kThreads = false;
#else
  static constexpr bool kThreads = true;
#endif
  struct Options {
    // False: no writer thread; every change is on disk when the call that made it returns.
    bool writerThread = kThreads;
    // Runs after each successful write, on the thread that wrote.
    std::function<void()> onWritten;
    // The platform says another instance writes this folder (the browser's lock, held by another tab,
    // which a file lock cannot see): the store reads it and keeps to memory, as if it held the file lock.
    bool heldElsewhere = false;
  };

  // Memory only: nothing is read or written.
  KeyValueStore();
  // Reads <dataDir>/store.json (creating the folder when missing) and persists every change there
  // through `ops` (the plain POSIX calls when null).
  explicit KeyValueStore(const std::filesystem::path& dataDir, std::shared_ptr<StoreFileOps> ops = nullptr)
      : KeyValueStore(dataDir, Options{}, std::move(ops)) {}
  KeyValueStore(const std::filesystem::path& dataDir, Options options, std::shared_ptr<StoreFileOps> ops = nullptr);
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;
  ~KeyValueStore();

  // Throws std::invalid_argument when key or value is not valid UTF-8.
  void SetString(const std::string& key, const std::string& value);
  // "" when the key is missing.
  std::string GetString(const std::string& key) const;
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);

  // Waits until every change made before the call is on disk (or a write of it failed, which is
  // reported). True when it is on disk, or the store keeps to memory by design (made without a folder,
  // or another instance holds the folder); false when changes that should have been saved are not (a
  // failed write, or a folder or file the store cannot use).
  bool Flush();

  bool IsMemoryOnly() const { return file_.empty(); }
  // A store that was given a folder but cannot write there (another instance holds it, or it cannot be
  // used): its changes are lost at exit.
  bool IsUnsaved() const { return unsaved_; }
  // The file replaced by each write (store.json, or the file it links to); empty in memory-only mode.
  const std::filesystem::path& FilePath() const { return file_; }

  // Reads the text of a store file into `values`; why it cannot be used, or nothing.
  static std::optional<std::string> Parse(const std::string& text, std::map<std::string, std::string>& values);

  // The store the game uses. The program sets it at start; until then (and in tests that set none) it is
  // a memory-only store. The pointer is not owned; pass nullptr to go back to the memory-only one.
  static KeyValueStore& Default();
  static void SetDefault(KeyValueStore* store);

  // How problems are reported (from any thread); nullptr restores the default.
  static void SetReporter(Reporter reporter);
  // Reports a problem with what is saved as the store reports its own, so that the player hears of it.
  static void ReportProblem(const Problem& problem);

  // Flushes every live store on normal exit (atexit) and on SIGINT and SIGTERM; after a signal, runs the
  // cleanup set by SetSignalCleanup and ends the process as the signal would have. A signal already
  // ignored stays ignored. Call once, early.
  static void InstallExitFlush();
  // Work to do after the flush when a signal ends the process (for example removing a temporary data
  // folder); nullptr for none.
  static void SetSignalCleanup(std::function<void()> cleanup);
  // Flushes every live store; false when one of them could not save its changes.
  static bool FlushAll();
  // Stops every live store's writer after the write it may be making, for a process about to end.
  static void FreezeAll();

 private:
  void Open(const std::filesystem::path& dataDir);
  bool Lock(const std::filesystem::path& dataDir, std::string& why);
  void ReleaseLock();
  bool KeepLock();
  // `failed`: the folder or file cannot be used, as opposed to a folder another instance holds.
  void KeepToMemory(bool failed, const std::string& detail, const std::string& notice);
  void RemoveStaleTemporaries() const;
  void StartWriter();
  void WriterLoop();
  // Without a writer thread: writes the newest values now unless they are on disk already.
  bool WriteNow(std::unique_lock<std::mutex>& lock);
  bool WriteFile(const std::map<std::string, std::string>& snapshot);

  std::shared_ptr<StoreFileOps> ops_;
  std::filesystem::path file_;
  std::filesystem::path lockPath_;
  int lockFd_ = -1;  // touched by the writer (or the one thread) once the store is open
  bool unsaved_ = false;
  bool failed_ = false;
  bool failing_ = false;  // the last write failed; touched by the writer thread only
  Options options_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // a change to write, or stop
  std::condition_variable done_;  // a write finished
  std::map<std::string, std::string> values_;
  std::uint64_t version_ = 0;    // bumped by every change
  std::uint64_t attempted_ = 0;  // newest version a write was tried for
  std::uint64_t written_ = 0;    // newest version known to be on disk
  bool stop_ = false;
  bool frozen_ = false;
  bool writing_ = false;
  std::thread writer_;
};

}  // namespace engine
