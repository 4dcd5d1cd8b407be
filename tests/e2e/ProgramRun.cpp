#include "e2e/ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "BuildSettings.h"

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

std::vector<std::string> RunResult::ErrLines() const {
  std::vector<std::string> lines;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "tolvane-e2e-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

nlohmann::json ReadJson(const fs::path& path) {
  std::ifstream file(path);
  if (!file) return nullptr;
  return nlohmann::json::parse(file, nullptr, false);
}

RunResult RunProgram(const std::vector<std::string>& args) {
  TempDir streams;
  const std::string outPath = (streams / "out").string();
  const std::string errPath = (streams / "err").string();
  std::vector<std::string> all{TOLVANE_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  RunResult result;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    result.err = "could not start " + all[0];
    return result;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  return result;
}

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
  const int status = RunShell("openssl enc -e -aes-256-ecb -base64 -A -K " + KeyHex(), plain, cipher);
  if (status != 0 || cipher.empty()) throw std::runtime_error("openssl could not encipher the prepared save");
  fs::create_directories(dir);
  WriteFile(dir / "store.json", nlohmann::json{{"TolvaneData", cipher}}.dump());
}

}  // namespace e2e
