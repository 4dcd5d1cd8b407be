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
std::vector<int> PriceTable() { return std::vector<int>(std::begin(kUpgradePrices), std::end(kUpgradePrices)); }
}  // namespace

const std::array<const char*, 5> GameSettings::kUpgradeKeys = {"Jump", "Move", "Dura", "Cmul", "Pmul"};

GameSettings::GameSettings()
    : upg_JumpPrice(PriceTable()),
      upg_MovePrice(PriceTable()),
      upg_DuraPrice(PriceTable()),
      upg_CmulPrice(PriceTable()),
      upg_PmulPrice(PriceTable()),
      privateKey(build_settings::kSaveKey) {}

void GameSettings::StartScript() {
  engine::Log::Info("Script: GameSettings loaded.");
  upgPriceList["Jump"] = &upg_JumpPrice;
  upgPriceList["Move"] = &upg_MovePrice;
  upgPriceList["Dura"] = &upg_DuraPrice;
  upgPriceList["Cmul"] = &upg_CmulPrice;
  upgPriceList["Pmul"] = &upg_PmulPrice;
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
  if (key == "Jump") return JumpInc;
  if (key == "Move") return MoveInc;
  if (key == "Dura") return DuraInc;
  if (key == "Cmul") return CmulInc;
  if (key == "Pmul") return PmulInc;
  return 0.0f;
}

}  // namespace game
