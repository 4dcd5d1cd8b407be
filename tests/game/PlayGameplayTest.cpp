/*
 * Calls the play rules directly on a small world of stages and checks the state they leave behind.
 * StartStage makes a stage the current one: it shifts the world so that the stage stands at x 0
 * and switches the colliders over to it. ParalyzeCurrentSlingshot, Action_Moved and Action_Jumped
 * then act on that current stage, so their tests call StartStage first. The time scale is read
 * through engine::Time and not from the world, so the test that checks it sets it first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlayWorldScene.h"
#include "engine/loop/Time.h"

using engine::Vector3;
using play_test::PlayWorldScene;

namespace {

struct Play : PlayWorldScene {
  Play() {
    for (engine::Transform* s : stages) Rope(s)->Start();
    generator->InitializeStages();
  }

  // What holds the character in a stage is on exactly in the current one; what it bounces off is off.
  void ExpectOnlyCurrentHolds(engine::Transform* current) {
    for (engine::Transform* s : stages) {
      const bool isCurrent = s == current;
      // The same checks run for each stage, so the trace names the one that failed.
      SCOPED_TRACE(s->gameObject().Name());
      EXPECT_EQ(Effector(s)->Enabled(), isCurrent);
      EXPECT_EQ(ColliderOf<engine::BoxCollider2D>(s, assets->nme_SlingshotBody_imgLeftLimiter)->Enabled(), isCurrent);
      EXPECT_EQ(ColliderOf<engine::BoxCollider2D>(s, assets->nme_SlingshotBody_imgRightLimiter)->Enabled(), isCurrent);
      EXPECT_EQ(ColliderOf<engine::PolygonCollider2D>(s, assets->nme_SlingshotBody_img)->Enabled(), !isCurrent);
      for (auto* c : PlatformColliders(s)) EXPECT_EQ(c->Enabled(), !isCurrent);
    }
  }
};

TEST(PlayGameplay, FirstArrivalSetsTheStageUpWithoutScoring) {
  Play w;
  // A scale other than 1 and a jump count other than 0 let an unwanted speed-up or reset show
  // below.
  engine::Time::SetTimeScale(1.2f);
  w.assets->trans_Character->SetPosition({8.5f, 0.0f, 0.0f});
  w.play->jumpCount = 3;
  std::vector<float> before;
  for (engine::Transform* s : w.stages) before.push_back(s->Position().x);

  w.play->StartStage(w.stages[1]);

  EXPECT_TRUE(w.play->firstJumped);
  EXPECT_EQ(w.assets->currentStage, w.stages[1]);
  EXPECT_EQ(w.play->slingshotXPositions, before) << "positions are taken before anything moves";
  // The x the stage had before the shift. The world moves left by that much: the stage goes from
  // 8.7 to 0 and the character from 8.5 to -0.2, so it keeps its place relative to the rubber.
  EXPECT_EQ(w.play->currentSlingshotXposition, 8.7f);
  EXPECT_EQ(w.X(1), 0.0f);
  EXPECT_FLOAT_EQ(w.assets->trans_Character->Position().x, 8.5f - 8.7f);
  EXPECT_TRUE(w.Rope(w.stages[1])->RopeEnabled);
  EXPECT_FALSE(w.Rope(w.stages[0])->RopeEnabled);
  EXPECT_TRUE(w.anim->EnableLerp);
  w.ExpectOnlyCurrentHolds(w.stages[1]);
  // Unscored: no speed-up and the jump count stands.
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.2f);
  EXPECT_EQ(w.play->jumpCount, 3);

  // Compared exactly further down: a repeated arrival must not move a stage even by a rounding
  // error.
  std::vector<Vector3> settled;
  for (engine::Transform* s : w.stages) settled.push_back(s->Position());
  w.play->StartStage(w.stages[1]);  // re-entering the stage the character is in
  for (std::size_t i = 0; i < w.stages.size(); ++i) EXPECT_EQ(w.stages[i]->Position(), settled[i]);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.2f);
  EXPECT_EQ(w.play->jumpCount, 3);
}

TEST(PlayGameplay, OnlyTheCharacterTriggersAnArrival) {
  Play w;
  game::GO_StageDetector* detector =
      w.Body(w.stages[1])->Find("StageDetector")->gameObject().GetComponent<game::GO_StageDetector>();
  // A real collider on an object that is not the character. It goes to the same detector, so the
  // collider is the one difference between the two calls.
  engine::GameObject& stray = w.engine.scene().CreateObject("Stray");
  auto& strayCollider = stray.AddComponent<engine::CircleCollider2D>();
  detector->OnTriggerEnter2D(strayCollider);
  EXPECT_FALSE(w.play->firstJumped);
  EXPECT_EQ(w.assets->currentStage, w.stages[0]);

  detector->OnTriggerEnter2D(*w.characterCollider);
  EXPECT_TRUE(w.play->firstJumped);
  EXPECT_EQ(w.assets->currentStage, w.stages[1]);
}

TEST(PlayGameplay, ArrivalAfterAContinueKeepsTheWorldWhereItIs) {
  Play w;
  // The flag holds for one arrival: StartStage leaves the stage at 8.7 instead of bringing it to
  // 0, then clears the flag. The colliders switch over all the same.
  w.play->disableReposition = true;
  w.play->StartStage(w.stages[1]);
  EXPECT_EQ(w.X(1), 8.7f);
  EXPECT_FALSE(w.play->disableReposition);
  w.ExpectOnlyCurrentHolds(w.stages[1]);
}

TEST(PlayGameplay, ParalysedSlingshotLetsGo) {
  Play w;
  w.play->StartStage(w.stages[0]);
  // Set by hand so that the false below comes from the call.
  w.play->EnableJump = true;
  w.play->ParalyzeCurrentSlingshot();
  EXPECT_TRUE(w.play->EnableGameOver);
  EXPECT_FALSE(w.play->EnableJump);
  engine::Transform* s = w.stages[0];
  EXPECT_FALSE(w.Effector(s)->Enabled());
  EXPECT_FALSE(w.ColliderOf<engine::BoxCollider2D>(s, w.assets->nme_SlingshotBody_imgLeftLimiter)->Enabled());
  EXPECT_FALSE(w.ColliderOf<engine::BoxCollider2D>(s, w.assets->nme_SlingshotBody_imgRightLimiter)->Enabled());
  for (auto* c : w.SegmentColliders(s)) EXPECT_FALSE(c->Enabled());
  for (auto* c : w.SegmentColliders(w.stages[1])) EXPECT_TRUE(c->Enabled()) << "other stages keep their rubber";
}

TEST(PlayGameplay, SlideFreesOnlyTheHorizontalFreeze) {
  using C = engine::RigidbodyConstraints2D;
  // Constraint masks around the call: the X bit is cleared and the others pass through. FreezeAll
  // therefore leaves Y and rotation, and a mask without X stays as it is, which toggling the bit
  // would get wrong.
  struct Case {
    std::uint32_t before;
    std::uint32_t after;
  };
  for (Case c : {Case{C::FreezePositionX, C::None}, Case{C::FreezeAll, C::FreezePositionY | C::FreezeRotation},
                 Case{C::FreezeRotation, C::FreezeRotation}}) {
    // A new world for each case, because Action_Moved leaves its flags and a disabled effector
    // behind.
    Play w;
    w.play->StartStage(w.stages[0]);
    w.anim->EnableLerp = true;
    w.assets->rb2d_Character->SetConstraints(c.before);
    // Both parts are non-zero: x must drop from 3 to 0, even where it was not frozen, while the
    // vertical 4 survives.
    w.assets->rb2d_Character->SetVelocity({3.0f, 4.0f});
    w.play->Action_Moved();
    EXPECT_EQ(w.assets->rb2d_Character->Constraints(), c.after);
    EXPECT_EQ(w.assets->rb2d_Character->Velocity(), (engine::Vector2{0.0f, 4.0f}));
    EXPECT_TRUE(w.play->moved);
    EXPECT_TRUE(w.play->EnableGameOver);
    EXPECT_FALSE(w.play->EnableJump);
    EXPECT_FALSE(w.anim->EnableLerp);
    EXPECT_FALSE(w.Effector(w.stages[0])->Enabled());
  }
}

TEST(PlayGameplay, JumpsWearTheRubberAndBreakItAfterItsAllowance) {
  struct Case {
    float maxJumps;
    int breakingJump;
    std::vector<float> widths;  // line width after each jump
  };
  // The rubber lasts maxJumps jumps and breaks on the next one: 8 breaks at 9, 9 at 10. With 8,
  // the width falls by 0.025 a jump from 0.19 at the third to 0.065 at the eighth, then goes to 0.
  // The second case lists no widths, so there the break alone is tested.
  const Case cases[] = {
      {8.0f, 9, {0.2f, 0.2f, 0.19f, 0.165f, 0.14f, 0.115f, 0.09f, 0.065f, 0.0f}},
      {9.0f, 10, {}},
  };
  for (const Case& c : cases) {
    Play w;
    w.settings->maxJumps = c.maxJumps;
    w.play->StartStage(w.stages[0]);
    auto* line = w.Segments(w.stages[0])->gameObject().GetComponent<engine::LineRenderer>();
    int broke = 0;
    // Ends at the first break. If the rubber outlasts the expected jump, broke stays 0 and the
    // check after the loop fails.
    for (int jump = 1; jump <= c.breakingJump && broke == 0; ++jump) {
      w.play->Action_Jumped();
      EXPECT_EQ(w.play->jumpCount, jump);
      EXPECT_TRUE(w.play->Jumped);
      if (static_cast<std::size_t>(jump) <= c.widths.size()) {
        EXPECT_NEAR(line->startWidth, c.widths[static_cast<std::size_t>(jump - 1)], 1e-6f) << "jump " << jump;
      }
      if (w.play->EnableGameOver) broke = jump;
    }
    EXPECT_EQ(broke, c.breakingJump) << "maxJumps " << c.maxJumps;
    EXPECT_EQ(line->startWidth, 0.0f);
    EXPECT_FALSE(w.Effector(w.stages[0])->Enabled()) << "the stage lets go";
  }
}

}  // namespace
