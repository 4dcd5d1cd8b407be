/*
 * Checks how the saved record travels from the key-value store into memory, into the character's
 * working values and back out again. Launch builds a fresh set of managers over a store that stays
 * the same, so a test can plant or change the stored text, launch again and look at what was
 * loaded, logged, reported and saved. The helpers that decipher or edit the record use the
 * managers of the latest Launch, so a launch has to come first. A few tests need no launch and
 * check the record or the settings directly.
 */
#include "game/persistence/GameData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "SealedText.h"
#include "engine/device/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/persistence/SavedData.h"
#include "game/persistence/ScriptEncryption.h"

namespace {

using game::GameData;

// Compared as a whole text, so field order, spacing and values all count: a field added to the
// record or a changed default must be changed here too. It is what a failed load saves, which is
// why the tutorial is on; a readable record that merely lacks isTutorOn loads it as 0.
const std::string kFirstLaunchRecord =
    "{\"isRestart\":0,\"isFirstPlay\":0,\"isTutorOn\":1,\"isSoundsOn\":1,\"isMusicOn\":1,\"HighScore\":0,\"Coins\":0,"
    "\"BestCombo\":0,\"BestPerfect\":0,\"MostCombo\":0,\"MostPerfect\":0,\"MostSkipped\":0,\"Level_Jump\":0,"
    "\"Level_Move\":0,\"Level_Dura\":0,\"Level_Cmul\":0,\"Level_Pmul\":0,\"AdLastRun\":0,\"AdisCharUpg\":0,"
    "\"AdCharUpgTime\":0}";

// The settings, cipher, registry and data managers on one object, started as the start-up sequence does,
// over a memory-only store that outlives "launches".
class GameDataTest : public testing::Test {
 protected:
  // The managers find the store through the process-wide default, so it is pointed at the
  // fixture's own before a launch, and problems are collected in a list instead of being shown.
  void SetUp() override {
    engine::Log::Capture(5000);
    engine::KeyValueStore::SetDefault(&store);
    engine::KeyValueStore::SetReporter([this](const engine::KeyValueStore::Problem& p) { reported.push_back(p); });
  }
  // The default store and the reporter are static and would outlive the fixture: one points at a
  // member, the other captures this. Both are cleared here, before the members are destroyed.
  void TearDown() override {
    engine::KeyValueStore::SetReporter(nullptr);
    engine::KeyValueStore::SetDefault(nullptr);
    engine::Log::Capture(0);
  }

  // Starts a new set of managers over whatever the store holds now. Settings and cipher start
  // before the data manager, whose start-up loads the record and needs both. The log capture is
  // cleared just before that load, so a test sees only lines from this launch onwards; the
  // reported list is not cleared and grows across launches.
  GameData& Launch() {
    if (object) object->SetActive(false);  // the previous launch's managers
    object = &engine.scene().CreateObject("Managers");
    settings = &object->AddComponent<game::GameSettings>();
    crypt = &object->AddComponent<game::ScriptEncryption>();
    auto& assets = object->AddComponent<game::GameAssets>();
    data = &object->AddComponent<GameData>();
    assets.settings = settings;
    assets.crypt = crypt;
    assets.data = data;
    settings->StartScript();
    crypt->StartScript();
    engine::Log::ClearCapture();
    data->StartScript();
    return *data;
  }

  std::string Stored() const { return store.GetString(GameData::kStoreKey); }
  // Deciphers with the build's key, not with the settings' current one, so it still reads the
  // store after a test has changed privateKey. It needs a launch first, since crypt is null until
  // then.
  std::string StoredRecord() { return crypt->Decrypt(Stored(), build_settings::kSaveKey); }
  static bool Logged(const std::string& line) { return engine::Log::Captured(line); }

  engine::Engine engine;
  engine::KeyValueStore store;
  std::vector<engine::KeyValueStore::Problem> reported;  // what the player was told
  // These four are null until the first Launch and then point at the newest set of managers, so a
  // pointer or reference taken from an earlier launch no longer matches them.
  engine::GameObject* object = nullptr;
  game::GameSettings* settings = nullptr;
  game::ScriptEncryption* crypt = nullptr;
  GameData* data = nullptr;
};

TEST_F(GameDataTest, FirstLaunchSavesTheDefaultRecordWithTheTutorialOn) {
  Launch();
  EXPECT_TRUE(Logged("Script: GameData loaded."));
  EXPECT_TRUE(Logged("Loading data"));
  EXPECT_TRUE(Logged("Failed to load data. Using default values..."));
  // The failed load writes the defaults back by itself, so the full record is in the store before
  // a single SetInt.
  EXPECT_EQ(StoredRecord(), kFirstLaunchRecord);
  EXPECT_TRUE(Logged("Class converted to json: " + kFirstLaunchRecord));
  EXPECT_TRUE(Logged("Successfully saved data"));
  EXPECT_EQ(data->GetInt("isTutorOn"), 1);
  EXPECT_TRUE(settings->isEnableInGameTutorial);
  EXPECT_FALSE(store.HasKey(GameData::kUnreadableKey));  // nothing was stored, nothing to keep
  EXPECT_FALSE(engine::Log::CapturedContaining("Kept"));
  EXPECT_TRUE(reported.empty()) << "a first launch is no damage to tell of";
}

TEST_F(GameDataTest, TheNextLaunchLoadsWhatWasSaved) {
  Launch();
  data->SetInt("Coins", 1234);
  data->SetInt("HighScore", 56);
  data->SetInt("isTutorOn", 0);
  data->SetInt("AdLastRun", 2147483647);
  // Taken as a copy, because the next Launch points data at a new manager.
  game::SavedData before = data->Data;
  Launch();
  EXPECT_TRUE(Logged("Json successfully serialized"));
  EXPECT_FALSE(Logged("Failed to load data. Using default values..."));
  EXPECT_EQ(data->Data, before);
  EXPECT_EQ(data->GetInt("Coins"), 1234);
  EXPECT_EQ(data->GetInt("AdLastRun"), 2147483647);
  EXPECT_FALSE(settings->isEnableInGameTutorial);
  EXPECT_FALSE(engine::Log::CapturedContaining("out of range"));
}

// Saves written by builds whose sums wrapped, or edited by hand: each field is held to its range, with a
// line in the log, and the rest of the record loads as saved.
TEST_F(GameDataTest, OutOfRangeFieldsLoadHeldToTheirRange) {
  struct Case {
    // Kept as text because several of the values do not fit an int and must reach the parser digit
    // for digit.
    const char* field;
    const char* stored;
    int loaded;
  };
  // Flags are held to 0..1, levels to 0..5 and the rest to 0..2147483647. The last value is the
  // largest unsigned 64-bit number and is still held to the top; one more counts as a wrong type,
  // as a later test shows.
  const Case cases[] = {
      {"Coins", "-2146616256", 0},     {"Coins", "2147483648", 2147483647},
      {"HighScore", "-1", 0},          {"MostSkipped", "99999999999", 2147483647},
      {"Level_Jump", "99", 5},         {"Level_Pmul", "-3", 0},
      {"AdisCharUpg", "7", 1},         {"isSoundsOn", "-2147483649", 0},
      {"AdLastRun", "-2147483648", 0}, {"AdCharUpgTime", "18446744073709551615", 2147483647},
  };
  // This launch is only there to provide a cipher for planting records.
  Launch();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.stored);
    store.SetString(GameData::kStoreKey,
                    crypt->Encrypt(std::string("{\"HighScore\":7,\"Coins\":40,\"") + c.field + "\":" + c.stored + "}",
                                   build_settings::kSaveKey));
    Launch();
    EXPECT_FALSE(Logged("Failed to load data. Using default values..."));
    EXPECT_EQ(data->GetInt(c.field), c.loaded);
    // When the case is HighScore itself, the planted record names it twice and the later value
    // wins, so -1 loads as 0 and the 7 is gone.
    if (std::string(c.field) != "HighScore") {
      EXPECT_EQ(data->GetInt("HighScore"), 7);
    }
    EXPECT_TRUE(engine::Log::CapturedContaining(std::string("Saved data out of range: ") + c.field + " " + c.stored +
                                                " is outside"));
  }
  // The working values come from the held levels: level 5 at most.
  EXPECT_EQ(settings->jumpForce, 2000.0f);
  // The level is held to 5 before the boost of 1 is added, so the force is 2000 + 100 * 6 = 2600.
  store.SetString(GameData::kStoreKey,
                  crypt->Encrypt("{\"Level_Jump\":2147483647,\"AdisCharUpg\":1}", build_settings::kSaveKey));
  Launch();
  EXPECT_EQ(settings->jumpForce, 2600.0f);
}

// Each range's own ends load as they are, with no line; one past an end is held to it, with the line.
TEST(SavedDataLoad, ValuesOnEachBoundLoadAsTheyAreAndOnePastIsHeld) {
  struct Case {
    const char* field;
    const char* stored;
    int loaded;
    bool held;
  };
  const Case cases[] = {
      {"Level_Move", "0", 0, false},
      {"Level_Move", "-1", 0, true},
      {"Level_Move", "5", 5, false},
      {"Level_Move", "6", 5, true},
      {"isMusicOn", "0", 0, false},
      {"isMusicOn", "1", 1, false},
      {"isMusicOn", "2", 1, true},
      {"Coins", "0", 0, false},
      {"Coins", "2147483647", 2147483647, false},
      {"Coins", "2147483648", 2147483647, true},
      {"AdLastRun", "2147483647", 2147483647, false},
      {"AdLastRun", "-1", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.stored);
    // Fresh for each case, so its size counts the lines of that one load.
    std::vector<std::string> lines;
    const game::SavedData data =
        game::SavedData::FromJson(std::string("{\"") + c.field + "\":" + c.stored + "}", &lines);
    EXPECT_EQ(*data.Field(c.field), c.loaded);
    EXPECT_EQ(lines.size(), c.held ? 1u : 0u);
  }
}

// Levels set in memory are not held to a range, but no sum of them wraps.
TEST_F(GameDataTest, ExtremeLevelsInMemoryNeverWrap) {
  Launch();
  data->SetInt("AdisCharUpg", 1);
  // Added to the boost of 1 in 32-bit integers, this level would wrap to a large negative number,
  // and the check above 2.0e9 would fail.
  data->SetInt("Level_Dura", 2147483647);
  EXPECT_GT(settings->maxJumps, 2.0e9f);
  // Written as a subtraction because 2147483648 does not fit an int, so negating it would not give
  // an int constant. With a boost of -1 the sum would wrap the other way.
  data->SetInt("Level_Dura", -2147483647 - 1);
  data->SetInt("AdisCharUpg", -1);
  EXPECT_LT(settings->maxJumps, -2.0e9f);
}

TEST_F(GameDataTest, UnknownNamesAreLoggedAndNothingIsSaved) {
  Launch();
  std::string stored = Stored();
  EXPECT_EQ(data->GetInt("coins"), 0);  // names are case-sensitive
  EXPECT_TRUE(Logged("Failed to get data of [coins]"));
  data->SetInt("Nope", 7);
  EXPECT_TRUE(Logged("Setting data: Nope to value: 7"));
  EXPECT_TRUE(Logged("Failed to set data of [Nope] to [7]"));
  EXPECT_EQ(Stored(), stored);  // each save enciphers afresh, so an unchanged text means no save
}

TEST_F(GameDataTest, SettingTheSameValueStillSavesAndRefreshes) {
  Launch();
  std::string stored = Stored();
  // Changing the base alone leaves jumpForce as it was; the SetInt that follows recomputes it, and
  // at level 0 without a boost the result is the base itself.
  settings->base_jumpForce = 3000.0f;
  data->SetInt("Coins", data->GetInt("Coins"));
  EXPECT_NE(Stored(), stored);
  EXPECT_EQ(settings->jumpForce, 3000.0f);
}

TEST_F(GameDataTest, RestartAndFirstPlayStayZeroAndAreStored) {
  Launch();
  for (const char* f : {"Coins", "HighScore", "Level_Jump", "AdisCharUpg", "isSoundsOn"}) data->SetInt(f, 3);
  EXPECT_EQ(data->GetInt("isRestart"), 0);
  EXPECT_EQ(data->GetInt("isFirstPlay"), 0);
  // The 3 in isSoundsOn is stored as given: SetInt does not hold a flag to 0..1, only a load does.
  EXPECT_TRUE(StoredRecord().starts_with("{\"isRestart\":0,\"isFirstPlay\":0,\"isTutorOn\":1,\"isSoundsOn\":3,"));
}

// One row of expected working values. With e = level + boost, both forces are 2000 + 100 * e, the
// jumps are 8 + e and both multipliers are 0.2f * e. Level 5 with the boost gives e = 6: 2600, 14
// and 0.2f * 6.
struct Levels {
  int level;
  int boost;
  float force;
  float jumps;
  float multiplier;
};

class GameDataCharacter : public GameDataTest, public testing::WithParamInterface<Levels> {};

TEST_P(GameDataCharacter, WorkingValuesFollowLevelsAndBoost) {
  Launch();
  // All upgrades get the same level, so a single expected force serves for jump and move, and a
  // single multiplier for combo and perfect.
  for (const auto& upgrade : game::GameSettings::kUpgrades) data->SetInt(upgrade.levelField, GetParam().level);
  data->SetInt("AdisCharUpg", GetParam().boost);
  EXPECT_EQ(settings->jumpForce, GetParam().force);
  EXPECT_EQ(settings->moveForce, GetParam().force);
  EXPECT_EQ(settings->maxJumps, GetParam().jumps);
  EXPECT_EQ(settings->comboMultiplier, GetParam().multiplier);
  EXPECT_EQ(settings->perfectMultipler, GetParam().multiplier);
  EXPECT_TRUE(engine::Log::CapturedContaining("maxJumps:"));
}

// The multipliers are the single-precision products 0.2f * e.
INSTANTIATE_TEST_SUITE_P(Table, GameDataCharacter,
                         testing::Values(Levels{0, 0, 2000, 8, 0}, Levels{1, 0, 2100, 9, 0.2f * 1},
                                         Levels{2, 0, 2200, 10, 0.2f * 2}, Levels{3, 0, 2300, 11, 0.2f * 3},
                                         Levels{4, 0, 2400, 12, 0.2f * 4}, Levels{5, 0, 2500, 13, 0.2f * 5},
                                         Levels{5, 1, 2600, 14, 0.2f * 6}, Levels{0, 1, 2100, 9, 0.2f}));

// Each row of the upgrades table keeps its level in a field of the record, and every level field of the
// record belongs to a row.
TEST(GameDataUpgrades, EveryUpgradeKeepsItsLevelInAFieldOfTheRecord) {
  const auto& names = game::SavedData::FieldNames();
  for (const auto& upgrade : game::GameSettings::kUpgrades)
    EXPECT_NE(std::find(names.begin(), names.end(), upgrade.levelField), names.end()) << upgrade.key;
  for (std::string_view name : names) {
    if (!name.starts_with("Level_")) continue;
    // Dropping the six characters of "Level_" leaves the upgrade's key, such as "Jump" from
    // "Level_Jump".
    EXPECT_NE(game::GameSettings::FindUpgrade(name.substr(6)), nullptr) << name;
  }
}

TEST_F(GameDataTest, ValuesBeforeAnyLoadAreThoseOfLevelZero) {
  // Built directly, with no start-up and no record, so these values come from construction alone
  // and must agree with the table's row for level 0 without a boost.
  game::GameSettings fresh;
  EXPECT_EQ(fresh.jumpForce, 2000.0f);
  EXPECT_EQ(fresh.moveForce, 2000.0f);
  EXPECT_EQ(fresh.maxJumps, 8.0f);
  EXPECT_EQ(fresh.comboMultiplier, 0.0f);
  EXPECT_EQ(fresh.perfectMultipler, 0.0f);
}

TEST_F(GameDataTest, ALoadedRecordDrivesTheCharacter) {
  Launch();
  store.SetString(GameData::kStoreKey,
                  crypt->Encrypt("{\"Level_Dura\":2,\"AdisCharUpg\":1}", build_settings::kSaveKey));
  Launch();
  EXPECT_TRUE(Logged("Json successfully serialized"));
  // Level 2 plus the boost of 1 gives 8 + 3 = 11 jumps. The other upgrades are absent from the
  // record and stay at level 0, so the boost alone lifts them by one step. No SetInt follows the
  // launch: loading by itself has to refresh the working values.
  EXPECT_EQ(settings->maxJumps, 11.0f);
  EXPECT_EQ(settings->jumpForce, 2100.0f);
  EXPECT_EQ(settings->moveForce, 2100.0f);
  EXPECT_EQ(settings->comboMultiplier, 0.2f);
  EXPECT_EQ(settings->perfectMultipler, 0.2f);
}

TEST_F(GameDataTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
  Launch();
  store.SetString(GameData::kStoreKey,
                  crypt->Encrypt("{\"Coins\":50,\"Extra\":\"x\",\"Nested\":{\"a\":[1]}}", build_settings::kSaveKey));
  Launch();
  EXPECT_FALSE(Logged("Failed to load data. Using default values..."));
  EXPECT_EQ(data->GetInt("Coins"), 50);
  EXPECT_EQ(data->GetInt("isSoundsOn"), 1);
  // An absent isTutorOn loads as 0, although a first launch saves 1: the tutorial is turned on by
  // a load that fails, not by the field's default.
  EXPECT_EQ(data->GetInt("isTutorOn"), 0);
}

TEST_F(GameDataTest, AFailedSaveIsLoggedAndTheRecordInMemoryStaysCurrent) {
  Launch();
  std::string stored = Stored();
  // This text has 14 characters while an AES key takes 16, 24 or 32 bytes, so enciphering fails
  // and the store keeps its previous text.
  settings->privateKey = "not an AES key";
  data->SetInt("Coins", 99);
  EXPECT_TRUE(Logged("Failed to save data"));
  EXPECT_EQ(data->GetInt("Coins"), 99);
  EXPECT_EQ(Stored(), stored);
  settings->privateKey = build_settings::kSaveKey;
  data->SetInt("HighScore", 1);  // the next good save writes everything
  EXPECT_NE(StoredRecord().find("\"Coins\":99"), std::string::npos);
}

struct BadStored {
  const char* name;
  // The exact text placed in the store, already enciphered where a case has to fail at a later
  // stage.
  std::string stored;
};

class GameDataBadStored : public GameDataTest, public testing::WithParamInterface<BadStored> {};

// Each bad stored text: defaults, tutorial on, the defaults saved, and the bad text kept.
TEST_P(GameDataBadStored, FallsBackToDefaultsAndKeepsTheText) {
  Launch();
  // Tutorial off and 10 coins differ from the defaults, so the checks below cannot pass on values
  // left over from this launch.
  data->SetInt("isTutorOn", 0);
  data->SetInt("Coins", 10);
  store.SetString(GameData::kStoreKey, GetParam().stored);
  Launch();
  EXPECT_TRUE(Logged("Failed to load data. Using default values..."));
  EXPECT_EQ(data->Data.Coins, 0);
  EXPECT_TRUE(settings->isEnableInGameTutorial);
  EXPECT_EQ(StoredRecord(), kFirstLaunchRecord);
  EXPECT_EQ(store.GetString(GameData::kUnreadableKey), GetParam().stored);
  EXPECT_TRUE(Logged("Kept the unreadable saved data under \"TolvaneData.unreadable\""));
  // The launch over an empty store reports nothing, so the single entry belongs to the bad text.
  // ASSERT stops the test here if the list is empty, before reported[0] is read.
  ASSERT_EQ(reported.size(), 1u) << "said once, on standard error and on screen";
  EXPECT_THAT(reported[0].detail, testing::HasSubstr("the saved game cannot be read ("));
  EXPECT_THAT(reported[0].detail, testing::HasSubstr("it is kept under \"TolvaneData.unreadable\""));
  EXPECT_EQ(reported[0].notice, "The saved game could not be read: a copy was kept and a new game started");
}

// The "11" is the length of the salt, and "saltsaltsal" has exactly 11 characters. The envelope
// therefore opens correctly and leaves the given json, so these cases fail at the parsing stage
// and not earlier.
std::string Record(const std::string& json) { return sealed::Seal(sealed::Envelope("11", json + "saltsaltsal")); }

// The cases go from the outer layer inwards: base64, cipher, 32-character prefix, marker and
// length field, then JSON. Each is meant to get past the layers before its own; the 32 bytes of
// BadPadding, for example, are two whole AES blocks, so their length is acceptable. 1e400 is valid
// JSON, but the largest double is about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameDataBadStored,
    testing::Values(BadStored{"NotBase64", "*** not base64 ***"},
                    BadStored{"AnotherKey", sealed::Seal(sealed::Envelope("11", "{\"Coins\":5}saltsaltsal"),
                                                         "0123456789abcdef0123456789abcdef")},
                    BadStored{"BadPadding", engine::Base64::Encode(std::vector<std::uint8_t>(32, 0x41))},
                    BadStored{"ShorterThanThePrefix", sealed::Seal("short")},
                    BadStored{"NoLengthField",
                              sealed::Seal(std::string(32, 'P') + game::ScriptEncryption::saltIndicatior + "{")},
                    BadStored{"LengthNotANumber", sealed::Seal(sealed::Envelope("ab", "{\"Coins\":5}"))},
                    BadStored{"LengthTooLong", sealed::Seal(sealed::Envelope("99", "{\"Coins\":5}"))},
                    BadStored{"WrongMarker", sealed::Seal(std::string(32, 'P') + "no marker {11} {\"Coins\":5}")},
                    BadStored{"NotJson", Record("hello")}, BadStored{"JsonArray", Record("[1,2]")},
                    BadStored{"NumberPastTheDoubles", Record("{\"Coins\":1e400}")}),
    [](const testing::TestParamInfo<BadStored>& info) { return info.param.name; });

// A member that is not a whole number costs that field alone: it keeps its default, the log says so, and
// the rest of the record loads as saved; nothing is kept aside, as nothing else is lost.
TEST_F(GameDataTest, AFieldOfTheWrongTypeKeepsItsDefaultAndTheRestLoads) {
  // "5000.0" is refused for its form even though its value is whole, and 18446744073709551616 is
  // one past the unsigned 64-bit range, so it is not read as an integer to be held to a bound.
  const char* values[] = {"5000.0", "\"5000\"", "null", "false", "18446744073709551616", "[5000]", "{}"};
  Launch();
  data->SetInt("isTutorOn", 0);
  for (const char* value : values) {
    SCOPED_TRACE(value);
    // Launch leaves this list alone, so it is emptied here to judge each value by itself.
    reported.clear();
    store.SetString(GameData::kStoreKey,
                    crypt->Encrypt(std::string("{\"HighScore\":77,\"Coins\":") + value + ",\"isMusicOn\":0}",
                                   build_settings::kSaveKey));
    Launch();
    EXPECT_FALSE(Logged("Failed to load data. Using default values..."));
    EXPECT_EQ(data->GetInt("Coins"), 0);
    EXPECT_EQ(data->GetInt("HighScore"), 77);
    // The default is 1, so a 0 proves that the field after the bad one was read as well; HighScore
    // covers the one before it.
    EXPECT_EQ(data->GetInt("isMusicOn"), 0);
    EXPECT_TRUE(engine::Log::CapturedContaining(std::string("Saved data of the wrong type: Coins ")));
    EXPECT_TRUE(engine::Log::CapturedContaining(" is not a whole number; using 0"));
    EXPECT_FALSE(store.HasKey(GameData::kUnreadableKey));
    EXPECT_TRUE(reported.empty());
  }
}

TEST_F(GameDataTest, TheLastThreeUnreadableTextsAreKept) {
  Launch();
  // Four texts for three places: each new one takes the first key and moves the older ones down,
  // so after bad-4 the oldest, bad-1, has dropped out. Each launch also saves readable defaults
  // over the bad text, so the next round starts from a good record.
  for (const char* bad : {"bad-1", "bad-2", "bad-3", "bad-4"}) {
    store.SetString(GameData::kStoreKey, bad);
    Launch();
  }
  EXPECT_EQ(store.GetString("TolvaneData.unreadable"), "bad-4");
  EXPECT_EQ(store.GetString("TolvaneData.unreadable.1"), "bad-3");
  EXPECT_EQ(store.GetString("TolvaneData.unreadable.2"), "bad-2");
  EXPECT_FALSE(store.HasKey("TolvaneData.unreadable.3"));
  EXPECT_EQ(StoredRecord(), kFirstLaunchRecord);
}

}  // namespace
