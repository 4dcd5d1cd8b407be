// GameAnimation: the passive boost's countdown label, ticking once a second while the boost lasts.
#include "game/presentation/GameAnimation.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/device/Log.h"
#include "engine/ui/Text.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/core/Saturating.h"
#include "game/menus/ConsolePages.h"
#include "game/persistence/GameData.h"

namespace game {

namespace {

// At least two digits, a minus sign when negative.
std::string TwoDigits(std::int64_t v) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return v < 0 ? "-" + digits : digits;
}

std::string PassiveText(int timer) { return TwoDigits(timer / 60) + ":" + TwoDigits(timer % 60); }

}  // namespace

void GameAnimation::UpdateCharPassiveTimer() {
  if (Game->data->GetInt(SavedFields::AdisCharUpg) == 1) StartCoroutine(PassiveCountdown());
}

engine::Coroutine GameAnimation::PassiveCountdown() {
  GameData& data = *Game->data;
  GameSettings& settings = *Game->settings;
  const int now = settings.CurrentTime();
  const int grantedAt = data.GetInt(SavedFields::AdCharUpgTime);
  engine::Log::Info("Starting countdown");
  engine::Log::Info(std::to_string(now));
  engine::Log::Info(std::to_string(grantedAt));
  // A grant stamped later than now (the clock was set back since) counts as made now, so the countdown
  // never shows more than the boost's full length.
  int timer = ClampToInt(std::int64_t{settings.adsPassiveDuration} + std::min(grantedAt, now) - now);
  while (data.GetInt(SavedFields::AdisCharUpg) != 0) {
    Game->lbl_PassiveCountdown->SetText(PassiveText(timer));
    co_await engine::Wait{1.0f};
    timer -= 1;
    if (timer <= 0) {
      data.SetInt(SavedFields::AdisCharUpg, 0);
      Game->page->ShowPassiveSkills();
    }
  }
}

}  // namespace game
