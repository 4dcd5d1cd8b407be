#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempDir.h"

namespace e2e {

// What one run of the program left behind.
struct RunResult {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
  std::vector<std::string> ErrLines() const;
};

using testing_support::TempDir;

// How a run is started: environment changes, a command the program runs under (for example setpriv
// or unshare, given as its arguments up to the program's path), and which executable it is.
struct RunSpec {
  std::map<std::string, std::optional<std::string>> env;  // set, or unset when nullopt
  std::vector<std::string> under;
  std::string program;  // empty: the program under test (TOLVANE_BINARY); else a copy of it, for example
};

// Runs the program under test (TOLVANE_BINARY) with these arguments, without a shell, and waits for it.
RunResult RunProgram(const std::vector<std::string>& args, const RunSpec& spec = {});

// The program running in the background until Wait.
class BackgroundRun {
 public:
  explicit BackgroundRun(const std::vector<std::string>& args, const RunSpec& spec = {});
  ~BackgroundRun();
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;
  void Signal(int signo);
  RunResult Wait();

 private:
  TempDir streams_;
  int pid_ = -1;
  RunResult result_;
};

// Runs a command line through the shell with standard input from `input`; fills `out` and returns the
// exit status (-1 when it did not exit normally).
int RunShell(const std::string& command, const std::string& input, std::string& out);

void WriteFile(const std::filesystem::path& path, const std::string& text);
std::string ReadFile(const std::filesystem::path& path);
// The JSON of a --state-out file; null when it is missing or not JSON.
nlohmann::json ReadJson(const std::filesystem::path& path);

// The saved record of a first launch, by field name and in the record's order.
nlohmann::ordered_json FirstLaunchRecord();
// Stores `record` in <dir>/store.json as the game stores it, enciphered by the openssl tool, so that a run
// can start from a prepared save (for example with the tutorial already played).
void PrepareSave(const std::filesystem::path& dir, const nlohmann::ordered_json& record);
// The record after the tutorial: what every launch after the first game starts from.
nlohmann::ordered_json TutorialDoneRecord();
// The record the game stored in <dir>/store.json, deciphered by the openssl tool; null while there is
// none that reads.
nlohmann::json ReadSave(const std::filesystem::path& dir);

// Checks `condition` every 20 ms until it holds or `seconds` of real time have passed; whether it held.
// For waiting on another process, however loaded the machine.
bool WaitFor(const std::function<bool()>& condition, double seconds);

// The key's characters as hexadecimal digits, the form the openssl tool takes (never printed).
std::string KeyHex();

}  // namespace e2e
