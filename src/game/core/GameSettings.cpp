#include "game/core/GameSettings.h"

#include <cmath>

#include "BuildSettings.h"
#include "engine/device/Collector.h"
#include "engine/device/Device.h"
#include "engine/device/Log.h"
#include "engine/loop/Time.h"
#include "game/core/Format.h"

namespace game {

namespace {
// Element i is the price of level i + 1.
constexpr int kUpgradePrices[5] = {2000, 4000, 8000, 16000, 30000};
// Returns a fresh vector, so each upgrade owns its prices; element 0, 2000, buys level 1.
std::vector<int> PriceTable() { return std::vector<int>(std::begin(kUpgradePrices), std::end(kUpgradePrices)); }
}  // namespace

// Jump and slide forces grow by a share of their base; the rubber lasts a step more per level; the two
// multipliers are the steps alone.
const std::array<GameSettings::Upgrade, 5> GameSettings::kUpgrades = {{
    {"Jump", "Jump force", "Level_Jump", &GameSettings::JumpInc, &GameSettings::upg_JumpPrice, &GameSettings::jumpForce,
     [](const GameSettings& s, float level) { return s.base_jumpForce + s.base_jumpForce * (s.JumpInc * level); }, true,
     "% force"},
    {"Move", "Slide force", "Level_Move", &GameSettings::MoveInc, &GameSettings::upg_MovePrice,
     &GameSettings::moveForce,
     [](const GameSettings& s, float level) { return s.base_moveForce + s.base_moveForce * (s.MoveInc * level); }, true,
     "% velocity"},
    {"Dura", "Rubber durability", "Level_Dura", &GameSettings::DuraInc, &GameSettings::upg_DuraPrice,
     &GameSettings::maxJumps,
     [](const GameSettings& s, float level) { return s.DuraInc * level + static_cast<float>(s.base_maxJumps); }, false,
     " jumps"},
    {"Cmul", "Combo multiplier", "Level_Cmul", &GameSettings::CmulInc, &GameSettings::upg_CmulPrice,
     &GameSettings::comboMultiplier, [](const GameSettings& s, float level) { return s.CmulInc * level; }, false,
     " multiplier"},
    {"Pmul", "Perfect multiplier", "Level_Pmul", &GameSettings::PmulInc, &GameSettings::upg_PmulPrice,
     &GameSettings::perfectMultipler, [](const GameSettings& s, float level) { return s.PmulInc * level; }, false,
     " multiplier"},
}};

const GameSettings::Upgrade* GameSettings::FindUpgrade(std::string_view key) {
  for (const Upgrade& upgrade : kUpgrades)
    if (upgrade.key == key) return &upgrade;
  return nullptr;
}

GameSettings::GameSettings()
    : upg_JumpPrice(PriceTable()),
      upg_MovePrice(PriceTable()),
      upg_DuraPrice(PriceTable()),
      upg_CmulPrice(PriceTable()),
      upg_PmulPrice(PriceTable()),
      privateKey(build_settings::kSaveKey) {}

void GameSettings::StartScript() {
  engine::Log::Info("Script: GameSettings loaded.");
  for (const Upgrade& upgrade : kUpgrades) upgPriceList[upgrade.key] = &(this->*upgrade.prices);
  gameCurrentSpeed = engine::Time::TimeScale();
  engine::Collector::SetIncrementalTimeSlice(incrementalTimeSliceNanoseconds);
  engine::Log::SetEnabled(false);
}

void GameSettings::Start() {
  DebugMode = engine::Device::IsDebugBuild();
  engine::Log::Info("Debug type: " + FormatBool(DebugMode));
}

void GameSettings::CollectGarbage() { engine::Collector::CollectIncremental(incrementalTimeSliceNanoseconds); }

int GameSettings::CurrentTime() {
  // Whole seconds, the fraction dropped toward zero, held to the range of the saved times: a clock past
  // 2038 stops at its last second rather than wrap, and one set before 1970 reads 0.
  const double seconds = std::trunc(engine::Device::UtcNow());
  if (!(seconds > 0.0)) return 0;
  if (seconds >= 2147483647.0) return 2147483647;
  return static_cast<int>(seconds);
}

float GameSettings::IncrementFor(const std::string& key) const {
  const Upgrade* upgrade = FindUpgrade(key);
  return upgrade ? this->*upgrade->step : 0.0f;
}

}  // namespace game
