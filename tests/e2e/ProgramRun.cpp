/*
 * Runs the program under test as a child process and gives back its exit code and the text of both
 * output streams. A run goes through Spawn, which sends the streams to files in a temporary
 * folder, and Collect, which waits for the end and reads those files; RunProgram does both at
 * once, while BackgroundRun keeps the pid in between so that a test can send signals. The save
 * helpers build and read the enciphered store by piping text through the openssl command, apart
 * from the program's own code.
 */
#include "e2e/ProgramRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "BuildSettings.h"

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

// A closing newline adds no empty entry, while a blank line in the middle counts as a line; empty
// text gives an empty list.
std::vector<std::string> RunResult::ErrLines() const {
  std::vector<std::string> lines;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Null when the file cannot be opened. With exceptions off, malformed text gives a discarded
// value, for which is_object() is false, so that one check covers both cases.
nlohmann::json ReadJson(const fs::path& path) {
  std::ifstream file(path);
  if (!file) return nullptr;
  return nlohmann::json::parse(file, nullptr, false);
}

namespace {

// Starts the program with its standard output and error to files in `streams`; its pid, or -1.
int Spawn(const std::vector<std::string>& args, const RunSpec& spec, const TempDir& streams) {
  // The words of `under` come first, so a wrapper command becomes argv[0] and receives the program
  // as its argument.
  std::vector<std::string> all = spec.under;
  all.push_back(spec.program.empty() ? std::string(TOLVANE_BINARY) : spec.program);
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of `all`, which must not grow or go away before the spawn.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // Splits at the first '=' so that a value may contain more of them: A=b=c gives the name A and
    // the value b=c.
    const auto eq = entry.find('=');
    if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  // An override replaces the inherited value, and one without a value removes the variable from
  // the child's environment.
  for (const auto& [name, value] : spec.env) {
    if (value)
      vars[name] = *value;
    else
      vars.erase(name);
  }
  std::vector<std::string> envText;
  for (const auto& [name, value] : vars) envText.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  const std::string outPath = (streams / "out").string();
  const std::string errPath = (streams / "err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // Files, unlike pipes, never fill up and block the child while Collect sits in waitpid without
  // reading.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

RunResult Collect(int pid, const TempDir& streams) {
  RunResult result;
  if (pid < 0) {
    result.err = "could not start the program";
    return result;
  }
  int status = 0;
  // A signal handled by the test process can interrupt the wait, which is then simply repeated.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal has no exit status, so exitCode keeps its initial value.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = ReadFile(streams / "out");
  result.err = ReadFile(streams / "err");
  return result;
}

}  // namespace

RunResult RunProgram(const std::vector<std::string>& args, const RunSpec& spec) {
  TempDir streams;
  return Collect(Spawn(args, spec, streams), streams);
}

// Spawn already uses streams_ here, so the class must declare streams_ before pid_.
BackgroundRun::BackgroundRun(const std::vector<std::string>& args, const RunSpec& spec)
    : pid_(Spawn(args, spec, streams_)) {}

// SIGKILL cannot be caught, so the Wait that follows ends and reaps the child.
BackgroundRun::~BackgroundRun() {
  if (pid_ < 0) return;
  kill(pid_, SIGKILL);
  Wait();
}

void BackgroundRun::Signal(int signo) {
  if (pid_ >= 0) kill(pid_, signo);
}

RunResult BackgroundRun::Wait() {
  if (pid_ >= 0) result_ = Collect(pid_, streams_);
  // Once reaped, the pid may be given to another process; -1 keeps Signal and the destructor off
  // it, and a further Wait returns the stored result.
  pid_ = -1;
  return result_;
}

// popen carries data one way only, so the input comes from a file and the pipe brings back the
// output. Returns the exit code, or -1 if the pipe could not be opened or the shell was ended by a
// signal.
int RunShell(const std::string& command, const std::string& input, std::string& out) {
  TempDir work;
  WriteFile(work / "in", input);
  const std::string full = command + " < '" + (work / "in").string() + "' 2>/dev/null";
  FILE* pipe = popen(full.c_str(), "r");
  if (!pipe) return -1;
  out.clear();
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string KeyHex() {
  std::string hex;
  for (const char* c = build_settings::kSaveKey; *c; ++c) {
    char digits[3];
    // The cast stops a negative char from being sign-extended: byte 0xE9 gives "e9", where
    // ffffffe9 would be cut to "ff" by the three-byte buffer.
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(*c));
    hex += digits;
  }
  return hex;
}

nlohmann::ordered_json FirstLaunchRecord() {
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  for (const char* field :
       {"isRestart",  "isFirstPlay", "isTutorOn",  "isSoundsOn",  "isMusicOn",   "HighScore",    "Coins",
        "BestCombo",  "BestPerfect", "MostCombo",  "MostPerfect", "MostSkipped", "Level_Jump",   "Level_Move",
        "Level_Dura", "Level_Cmul",  "Level_Pmul", "AdLastRun",   "AdisCharUpg", "AdCharUpgTime"})
    record[field] = 0;
  // Assigning to an existing field keeps its place in the ordered record.
  record["isTutorOn"] = 1;
  record["isSoundsOn"] = 1;
  record["isMusicOn"] = 1;
  return record;
}

nlohmann::ordered_json TutorialDoneRecord() {
  nlohmann::ordered_json record = FirstLaunchRecord();
  record["isTutorOn"] = 0;
  return record;
}

void PrepareSave(const fs::path& dir, const nlohmann::ordered_json& record) {
  // The stored plaintext: a 32-character prefix, the marker, the salt's length in braces, the record and a
  // salt of 32 plain characters.
  const std::string plain =
      std::string(32, 'p') + build_settings::kSaveMarker + "{32}" + record.dump() + std::string(32, 's');
  std::string cipher;
  // -A puts the base64 on a single line, both here and when ReadSave deciphers it.
  const int status = RunShell("openssl enc -e -aes-256-ecb -base64 -A -K " + KeyHex(), plain, cipher);
  if (status != 0 || cipher.empty()) throw std::runtime_error("openssl could not encipher the prepared save");
  fs::create_directories(dir);
  WriteFile(dir / "store.json", nlohmann::json{{"TolvaneData", cipher}}.dump());
}

// Null when the store is missing, has no text under its key or cannot be deciphered; a record that
// does not parse comes back discarded.
nlohmann::json ReadSave(const fs::path& dir) {
  const nlohmann::json store = ReadJson(dir / "store.json");
  if (!store.is_object() || !store.contains("TolvaneData") || !store["TolvaneData"].is_string()) return nullptr;
  std::string plain;
  if (RunShell("openssl enc -d -aes-256-ecb -base64 -A -K " + KeyHex(), store["TolvaneData"].get<std::string>(),
               plain) != 0)
    return nullptr;
  // The prefix, the marker, the salt's length in braces, then the record (no nested objects) and the salt.
  const std::size_t length = 32 + std::strlen(build_settings::kSaveMarker);
  const std::size_t open = plain.find('}', length);
  // A failed first search is passed on, as npos + 1 would wrap to 0 and search from the start.
  const std::size_t close = open == std::string::npos ? open : plain.find('}', open + 1);
  if (close == std::string::npos) return nullptr;
  // With braces at 50 and 90, this takes the 40 characters from 51 to 90, the record's closing
  // brace included.
  return nlohmann::json::parse(plain.substr(open + 1, close - open), nullptr, false);
}

// The condition is tested before the deadline, so one that already holds succeeds even with zero
// seconds.
bool WaitFor(const std::function<bool()>& condition, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace e2e
