#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "game/core/TutorialStep.h"

namespace game {

// Tuning values, the upgrade price table, the character's working values and some run-time state.
class GameSettings : public engine::Component {
 public:
  GameSettings();

  float WorldVerticalPosition = 0.0f;
  float RubberSegmentPos = -0.95f;
  float RubberSegmentInterval = 0.316f;
  float touchBuffer = 50.0f;
  float swipeMaxSpeed = 0.15f;
  float swipeMinSpeed = 0.3f;
  float swipeDistMultiplier = 1.5f;
  float adsGameOverInterval = 180.0f;
  int adsBonusCoins = 600;
  int adsPassiveDuration = 1800;
  bool isGamePlayPressed = false;
  std::map<std::string, float> arrowAngleScope{{"min", 0.0f}, {"max", -50.0f}};
  float jumpForce = 2000.0f;
  float moveForce = 2000.0f;
  float maxJumps = 8.0f;
  float comboMultiplier = 0.0f;
  float perfectMultipler = 0.0f;
  float JumpInc = 0.05f;
  float MoveInc = 0.05f;
  float DuraInc = 1.0f;
  float CmulInc = 0.2f;
  float PmulInc = 0.2f;
  float skippedMultiplier = 3.0f;
  std::map<std::string, std::vector<int>*> upgPriceList;
  std::vector<int> upg_JumpPrice;
  std::vector<int> upg_MovePrice;
  std::vector<int> upg_DuraPrice;
  std::vector<int> upg_CmulPrice;
  std::vector<int> upg_PmulPrice;
  float base_jumpForce = 2000.0f;
  float base_moveForce = 2000.0f;
  int base_maxJumps = 8;
  float base_comboMultiplier = 1.0f;
  float base_perfectMultipler = 1.0f;
  float lerpSpeed = 1.0f;
  float gameSpeedIncrease = 0.01f;
  float gameSpeedMax = 1.5f;
  float gameSpeedStart = 1.2f;
  float stageMaxY = 7.5f;
  float stageMinY = -2.0f;
  float stageMaxX = 5.0f;
  float stageMinX = 0.0f;
  float stageOffsetX = 5.0f;
  float bufferReset = 10.0f;
  engine::Vector3 firstStage{8.7f, -2.0f, 0.0f};
  engine::Vector3 baseStage{0.0f, -2.0f, 0.0f};
  engine::Vector3 resetStagePos{-50.0f, 0.0f, 0.0f};
  engine::Vector3 firstCharPos{0.0f, 2.0f, 0.0f};
  float coinBaseMultiplier = 10.0f;
  float gameCurrentSpeed = 0.0f;
  bool isEnableInGameTutorial = false;
  bool isGameTutorialStarted = false;
  TutorialStep gameTutorialStage = TutorialStep::Hold;
  std::string privateKey;
  bool DebugMode = false;
  bool GCIncremental = true;
  std::uint64_t incrementalTimeSliceNanoseconds = 1000000000ULL;
  int UpdateFrameSkipper = 2;

  // The guide arrow's two ends in degrees: "min" is the straight-up end (0) and "max" the full tilt (-50),
  // so "min" is the larger of the two.
  float StraightUpAngle() const { return arrowAngleScope.at("min"); }
  float FullTiltAngle() const { return arrowAngleScope.at("max"); }

  // One row of the upgrades table: every name and number of one upgrade. Adding an upgrade is a row here,
  // its fields above and its level field in the saved record (SavedFields).
  struct Upgrade {
    const char* key;                                       // the price list's key, the upgrade page's item name
    const char* title;                                     // the item's caption on the upgrade page
    const char* levelField;                                // the saved record's field with its level, "Level_" + key
    float GameSettings::*step;                             // the increment per level, the setting key + "Inc"
    std::vector<int> GameSettings::*prices;                // element i is the price of level i + 1
    float GameSettings::*value;                            // the working value the level raises
    float (*valueAt)(const GameSettings& s, float level);  // that value at a level
    bool percent;                                          // the page says the step as a percentage
    const char* unit;                                      // what the page says the step adds
  };
  // The upgrades, in the order the price list, the save and the page take them.
  static const std::array<Upgrade, 5> kUpgrades;
  // The row of `key`; nullptr for an unknown key.
  static const Upgrade* FindUpgrade(std::string_view key);

  void StartScript();
  void Start() override;
  void CollectGarbage();
  int CurrentTime();
  // The increment setting named key + "Inc" ("Jump" -> JumpInc); 0 for an unknown key.
  float IncrementFor(const std::string& key) const;
};

}  // namespace game
