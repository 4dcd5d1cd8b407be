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

// Tuning values, the upgrade price table, the character's working values and some run-time state. The
// rules' numbers live here with their reasons; the physics they act on (masses, gravity, the rubber's
// springs, the jump zone's fluid, the sea) is designed in scene/Tuning.h.
class GameSettings : public engine::Component {
 public:
  GameSettings();

  // Raises or lowers every recycled stage together; the layout is level as built.
  float WorldVerticalPosition = 0.0f;
  // A reset rubber lies straight from -0.95 to +0.95 across the frame: seven segments 0.316 apart.
  float RubberSegmentPos = -0.95f;
  float RubberSegmentInterval = 0.316f;
  // Screen pixels: about a fingertip, so a press that wobbles a little is still a tap (a straight jump).
  float touchBuffer = 50.0f;
  // Not read by any rule.
  float swipeMaxSpeed = 0.15f;
  float swipeMinSpeed = 0.3f;
  float swipeDistMultiplier = 1.5f;
  // At most one game-over ad in three minutes, so short games are not an ad each.
  float adsGameOverInterval = 180.0f;
  // A coin video pays a little under a third of the first level's price (2000).
  int adsBonusCoins = 600;
  // The boost video's extra level lasts half an hour.
  int adsPassiveDuration = 1800;
  bool isGamePlayPressed = false;
  // The guide arrow turns from straight up (a jump) to 50 degrees right (the full slide): wide enough to aim
  // finely, narrow enough to reach with a thumb's drag. StraightUpAngle and FullTiltAngle read it.
  std::map<std::string, float> arrowAngleScope{{"min", 0.0f}, {"max", -50.0f}};
  // Working values, recomputed from the base values and the upgrade levels after every load and save.
  float jumpForce = 2000.0f;
  float moveForce = 2000.0f;
  float maxJumps = 8.0f;
  float comboMultiplier = 0.0f;
  float perfectMultipler = 0.0f;
  // Per upgrade level: forces +5% (at most +25%, +30% with the boost), the rubber one jump more, each
  // landing multiplier +0.2.
  float JumpInc = 0.05f;
  float MoveInc = 0.05f;
  float DuraInc = 1.0f;
  float CmulInc = 0.2f;
  float PmulInc = 0.2f;
  // Each stage jumped over adds 3 to the multiplier: the risk of a long slide pays more than a landing.
  float skippedMultiplier = 3.0f;
  // Empty until StartScript. It points at the five vectors below, so a copy of this object would
  // still refer to the original's tables.
  std::map<std::string, std::vector<int>*> upgPriceList;
  std::vector<int> upg_JumpPrice;
  std::vector<int> upg_MovePrice;
  std::vector<int> upg_DuraPrice;
  std::vector<int> upg_CmulPrice;
  std::vector<int> upg_PmulPrice;
  // A jump, and a full slide sideways, is this force for one fixed step; scene/Tuning.h sets the mass and
  // gravity that turn it into the throw's speed and height.
  float base_jumpForce = 2000.0f;
  float base_moveForce = 2000.0f;
  // A rubber survives eight jumps, so a player cannot pump in one slingshot for ever.
  int base_maxJumps = 8;
  float base_comboMultiplier = 1.0f;
  float base_perfectMultipler = 1.0f;
  float lerpSpeed = 1.0f;
  // The game starts at 1.2 times real speed and gains 1% a landing up to 1.5 (some thirty landings).
  float gameSpeedIncrease = 0.01f;
  float gameSpeedMax = 1.5f;
  float gameSpeedStart = 1.2f;
  // A recycled stage stands 5 to 10 units past the furthest one, at a height from -2 (the first stages')
  // to 7.5, so that each stage asks for another throw.
  float stageMaxY = 7.5f;
  float stageMinY = -2.0f;
  float stageMaxX = 5.0f;
  float stageMinX = 0.0f;
  float stageOffsetX = 5.0f;
  // A stage 10 units behind the current one is out of view and is laid out again ahead.
  float bufferReset = 10.0f;
  engine::Vector3 firstStage{8.7f, -2.0f, 0.0f};
  engine::Vector3 baseStage{0.0f, -2.0f, 0.0f};
  // Far behind, so that a stage put here is recycled at once.
  engine::Vector3 resetStagePos{-50.0f, 0.0f, 0.0f};
  engine::Vector3 firstCharPos{0.0f, 2.0f, 0.0f};
  // Ten coins a point, so that a first upgrade (2000) takes a few good games.
  float coinBaseMultiplier = 10.0f;
  // Zero until StartScript copies the engine's time scale.
  float gameCurrentSpeed = 0.0f;
  bool isEnableInGameTutorial = false;
  bool isGameTutorialStarted = false;
  TutorialStep gameTutorialStage = TutorialStep::Hold;
  std::string privateKey;
  // Stays false until Start asks the device.
  bool DebugMode = false;
  bool GCIncremental = true;
  // One second, given both to the setup in StartScript and to each CollectGarbage call.
  std::uint64_t incrementalTimeSliceNanoseconds = 1000000000ULL;
  // The slide onto a stage and the clouds move every second frame, with twice the step.
  int UpdateFrameSkipper = 2;

  // The tutorial pauses for "let go" when the character, finger down, rises faster than this (units/s):
  // the rubber is throwing it up, the moment a release throws best (scene/Tuning.h).
  static constexpr float kTutorialRiseSpeed = 6.5f;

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
