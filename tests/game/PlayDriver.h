#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "GameFixture.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Transform.h"
#include "game/core/GameSettings.h"
#include "game/play/Gameplay.h"
#include "game/scoring/ScoreManager.h"
#include "game/world/StageGenerator.h"
#include "scene/Tuning.h"

namespace testing_support {

// Where the first stage and the next ones stand when a game starts (world units).
struct PlayLayout {
  float firstY = -2.0f;
  float nextDx = 8.7f;
  float nextDy = 0.0f;
  // The stage after the next one, from the first; where the layout puts it when afterDx is 0.
  float afterDx = 0.0f;
  float afterDy = 0.0f;
};

// Plays the real scene through the pointer: taps for straight jumps, press-and-release at a tilt for
// slides, and reads the character's motion.
class PlayDriver : public GameFixture {
 protected:
  // Boots with the tutorial done and the first two stages laid out as given, the character resting in
  // the first one's rubber, and starts a game from the home page; true once the character may jump.
  bool StartGame(PlayLayout layout = PlayLayout(), std::uint32_t seed = 1) {
    // A fresh world and a fresh memory-only record for every game, so that replays of a game are equal.
    GameFixture::TearDown();
    attemptStore_ = std::make_unique<engine::KeyValueStore>();
    engine::KeyValueStore::SetDefault(attemptStore_.get());
    Boot(seed);
    game::GameSettings& settings = *Game().settings;
    settings.isEnableInGameTutorial = false;
    // Laid out again from these, as a restart does.
    settings.baseStage = {0.0f, layout.firstY, 0.0f};
    settings.firstStage = {layout.nextDx, layout.firstY + layout.nextDy, 0.0f};
    settings.firstCharPos = {0.0f, layout.firstY + 4.0f, 0.0f};
    Game().stage->Reload();
    if (layout.afterDx > 0.0f)
      if (engine::GameObject* third = Object("Stage3"))
        third->transform().SetPosition({layout.afterDx, layout.firstY + layout.afterDy, 0.0f});
    Game().trans_Character->SetPosition({0.0f, layout.firstY + scene::tuning::kCharacterStartHeight, 0.0f});
    Step();
    if (!Click("btn_HomePlay")) return false;
    return StepUntil([&] { return Game().play->firstJumped && CanAct(); }, 600);
  }

  engine::Vector3 CharacterPosition() { return Game().trans_Character->Position(); }
  engine::Vector2 CharacterVelocity() { return Game().rb2d_Character->Velocity(); }
  // The character's height above its current stage.
  float HeightInStage() { return CharacterPosition().y - Game().currentStage->Position().y; }
  bool CanAct() { return Game().play->EnableJump && !Game().play->Jumped; }
  int Score() { return Game().score->score; }

  // A straight jump: a tap in the middle of the play area; the jump leaves with the release.
  void TapJump() { Tap(kPressX, kPressY); }

  // A slide of `strength` (0.1 to 1): press, then release dragged down and back at the tilt the
  // controller reads as that strength. The slide leaves with the release, one frame after the press.
  void PressForSlide() { Press(kPressX, kPressY); }
  void ReleaseSlide(float strength) {
    // The guide's angle is -50 degrees at full strength; the drag points from the release to the press.
    const float tilt = (90.0f - 50.0f * strength) * 3.14159265f / 180.0f;
    Release(kPressX - kDrag * std::cos(tilt), kPressY - kDrag * std::sin(tilt));
  }

  // Straight jumps to pump the rubber before a slide: the first leaves from rest, each later one is
  // released delays[k] frames after the character, back in the rubber, turns upward.
  struct Pumps {
    int count = 0;
    std::vector<int> delays;  // count - 1 entries
  };

  // Takes the pumps, then presses for the slide; after pumps, steps until the character is back in the
  // rubber and turns upward. False if a pump could not be taken or the character did not come back.
  bool PumpAndPress(const Pumps& pumps) {
    for (int i = 0; i < pumps.count; ++i) {
      PressForSlide();
      if (i > 0) {
        if (!StepToTurn()) return false;
        Step(pumps.delays[static_cast<std::size_t>(i - 1)]);
      }
      if (!CanAct()) return false;
      Release(kPressX, kPressY);
    }
    PressForSlide();
    return pumps.count == 0 || StepToTurn();
  }

  // Releases the pressed finger as a slide of `strength` after `delay` frames; true if it left.
  bool SlideAfter(int delay, float strength) {
    Step(delay);
    ReleaseSlide(strength);
    return Game().play->moved;
  }

  // Steps until the character, back in the rubber from a jump, turns upward; false if it does not.
  bool StepToTurn(int maxFrames = 400) {
    bool sinking = false;
    for (int f = 0; f < maxFrames; ++f) {
      Step();
      const float vy = CharacterVelocity().y;
      if (Game().play->EnableJump && vy < 0.0f) sinking = true;
      if (sinking && vy >= 0.0f) return true;
    }
    return false;
  }

  std::unique_ptr<engine::KeyValueStore> attemptStore_;

  static constexpr float kPressX = 400.0f;
  static constexpr float kPressY = 600.0f;
  static constexpr float kDrag = 200.0f;
};

}  // namespace testing_support
