#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// Persistent text values, kept in memory and in `<data dir>/store.json` (a JSON object of strings).
//
// SetString returns at once: a writer thread persists the newest snapshot promptly and atomically
// (temporary file in the same folder, flushed and fsynced, then renamed over store.json). Flush waits for
// it; the destructor flushes. A store.json that cannot be read is renamed aside to
// store.json.unreadable-<UTC time>, never overwritten, and the store starts empty; if it cannot be moved
// aside the store keeps to memory for this run.
//
// Values must be UTF-8 text. All members may be called from any thread.
class KeyValueStore {
 public:
  static constexpr const char* kFileName = "store.json";

  // Memory only: nothing is read or written.
  KeyValueStore();
  // Reads <dataDir>/store.json (creating the folder when missing) and persists every change there.
  explicit KeyValueStore(const std::filesystem::path& dataDir);
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;
  ~KeyValueStore();

  // Throws std::invalid_argument when key or value is not valid UTF-8.
  void SetString(const std::string& key, const std::string& value);
  // "" when the key is missing.
  std::string GetString(const std::string& key) const;
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);

  // Waits until every change made before the call is on disk (or a write of it failed, which is logged).
  // True when it is on disk; always true in memory-only mode.
  bool Flush();

  bool IsMemoryOnly() const { return file_.empty(); }
  // The store file; empty in memory-only mode.
  const std::filesystem::path& FilePath() const { return file_; }

  // The store the game uses. The program sets it at start; until then (and in tests that set none) it is
  // a memory-only store. The pointer is not owned; pass nullptr to go back to the memory-only one.
  static KeyValueStore& Default();
  static void SetDefault(KeyValueStore* store);

  // Flushes every live store on normal exit (atexit) and on SIGINT and SIGTERM; after a signal the process
  // then ends as the signal would have ended it. A signal already ignored stays ignored. Call once, early.
  static void InstallExitFlush();
  // Flushes every live store.
  static void FlushAll();

 private:
  void Open(const std::filesystem::path& dataDir);
  void StartWriter();
  void WriterLoop();
  bool WriteFile(const std::map<std::string, std::string>& snapshot) const;

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // a change to write, or stop
  std::condition_variable done_;  // a write finished
  std::map<std::string, std::string> values_;
  std::uint64_t version_ = 0;    // bumped by every change
  std::uint64_t attempted_ = 0;  // newest version a write was tried for
  std::uint64_t written_ = 0;    // newest version known to be on disk
  bool stop_ = false;
  std::thread writer_;
};

}  // namespace engine
