// The stored save read by a tool nobody here wrote: the openssl command-line program.
#include <gtest/gtest.h>

#include <string>

#include "BuildSettings.h"
#include "e2e/ProgramRun.h"

namespace e2e {
namespace {

// A headless first launch stores "TolvaneData"; openssl deciphers it with the key's 32 characters as the
// key bytes, and finds the marker at offset 32 and the first-launch record right after the length field.
TEST(SaveInterop, OpensslDeciphersWhatAHeadlessRunStored) {
  TempDir data;
  const RunResult run = RunProgram({"--headless", "--frames", "30", "--data-dir", data.Path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json store = ReadJson(data / "store.json");
  ASSERT_TRUE(store.is_object()) << "no readable store.json after the run";
  ASSERT_TRUE(store.contains("TolvaneData"));

  std::string plain;
  const int status =
      RunShell("openssl enc -d -aes-256-ecb -base64 -A -K " + KeyHex(), store["TolvaneData"].get<std::string>(), plain);
  ASSERT_EQ(status, 0) << "openssl could not decipher the stored text";
  const std::string marker = build_settings::kSaveMarker;
  ASSERT_GT(plain.size(), 32 + marker.size() + 4);
  // Compared without printing: the marker is a build secret.
  EXPECT_TRUE(plain.compare(32, marker.size(), marker) == 0) << "the marker is not at offset 32";
  const std::size_t field = 32 + marker.size();
  ASSERT_EQ(plain[field], '{');
  const std::size_t close = plain.find('}', field);
  ASSERT_EQ(close, field + 3) << "the salt's length is two digits";
  const int saltLength = std::stoi(plain.substr(field + 1, 2));
  EXPECT_GE(saltLength, 11);
  EXPECT_LE(saltLength, 32);
  // The record has no nested objects, so its first "}" ends it; the salt follows.
  const std::size_t end = plain.find('}', close + 1);
  ASSERT_NE(end, std::string::npos);
  const auto record = nlohmann::ordered_json::parse(plain.substr(close + 1, end - close), nullptr, false);
  ASSERT_TRUE(record.is_object()) << "no record after the length field";
  // A first launch: the default record, field for field and in order; the ad clock may have run since.
  nlohmann::ordered_json expected = FirstLaunchRecord();
  expected["AdLastRun"] = record.value("AdLastRun", -1);
  EXPECT_EQ(record.dump(), expected.dump());
}

// The other way round: a save enciphered by openssl is read by the game.
TEST(SaveInterop, TheGameReadsASaveThatOpensslEnciphered) {
  TempDir data;
  nlohmann::ordered_json record = TutorialDoneRecord();
  record["Coins"] = 2500;
  record["HighScore"] = 17;
  record["Level_Jump"] = 2;
  PrepareSave(data.Path(), record);
  const std::string state = (data / "state.json").string();
  const RunResult run =
      RunProgram({"--headless", "--frames", "10", "--data-dir", data.Path().string(), "--state-out", state});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json dump = ReadJson(state);
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump["saved"]["Coins"], 2500);
  EXPECT_EQ(dump["saved"]["HighScore"], 17);
  EXPECT_EQ(dump["saved"]["Level_Jump"], 2);
  EXPECT_EQ(dump["saved"]["isTutorOn"], 0);
}

}  // namespace
}  // namespace e2e
