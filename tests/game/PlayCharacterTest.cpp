/*
 * Drives the character's press, drag and release handlers directly and checks the jump or slide
 * that results, along with the aiming aids, jump permission, game-over contacts, landing quality
 * and the tutorial. Held builds a scene with the character in the first stage's jump zone; the
 * tests then set velocity, flags or pointer position by hand and call the handler or Update
 * themselves. Results are read from the shared play flags, the settings and the force waiting on
 * the rigid body. Because the tests run no physics step, that force stays readable and adds up
 * over several releases in one scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PlayWorldScene.h"
#include "engine/loop/Time.h"

using engine::Vector2;
using engine::Vector3;
using play_test::PlayWorldScene;

namespace {

// Drags are measured from this screen point, so a release position only has meaning relative to
// it.
constexpr Vector2 kPress{540.0f, 900.0f};

Vector2 Tilted(float degrees) { return play_test::Tilted(kPress, degrees); }

// The character held in the rubber of the first stage, in its jump zone.
struct Held : PlayWorldScene {
  // The order matters: the zone entry comes last because an entry is refused while the stage's
  // effector is off, and it leaves EnableJump true and Jumped false. Tests that need other flags
  // must therefore set them after construction.
  Held() {
    for (engine::Transform* s : stages) Rope(s)->Start();
    generator->InitializeStages();
    play->StartStage(stages[0]);
    EnterZone(stages[0]);
  }
  engine::Collider2D& Zone(engine::Transform* stage) {
    return *Body(stage)->gameObject().GetComponent<engine::BoxCollider2D>();
  }
  void EnterZone(engine::Transform* stage) { movement->OnTriggerEnter2D(Zone(stage)); }
  // The pointer is placed first because the handler takes no position argument.
  void Press(Vector2 at) {
    PointAt(at);
    movement->isButtonDown();
  }
  // The play area's release: isMoved, then isButtonUp.
  void Release(Vector2 at) {
    PointAt(at);
    movement->isMoved();
    movement->isButtonUp();
  }
  // No Update runs between press and release, so the drag's tilt has to be worked out from the
  // release itself.
  void Gesture(Vector2 to) {
    Press(kPress);
    Release(to);
  }
  // Reads the force without clearing it: a second release adds to the first.
  engine::Vector2 Force() const { return assets->rb2d_Character->PendingForce(); }
};

TEST(PlayCharacter, ReleaseJumpsOrSlidesByTheDrag) {
  struct Case {
    std::string what;
    Vector2 release;
    bool slides;
    Vector2 force;
  };
  // Strength is the tilt over 50 degrees: 25 degrees gives 0.5, so 0.5 * 2000 = 1000 sideways. At
  // 4.8 degrees the strength would be 0.096, which still counts as a jump. The tap ends 20 pixels
  // off on both axes, about 28 in all, and is a jump too. For jumps the expected sideways value is
  // the 0.25 set as velocity below.
  const Case cases[] = {
      {"tap", {560.0f, 880.0f}, false, {0.25f, 2000.0f}},
      {"nearly straight", Tilted(4.8f), false, {0.25f, 2000.0f}},
      {"half tilt", Tilted(25.0f), true, {1000.0f, 2000.0f}},
      {"full tilt", Tilted(50.0f), true, {2000.0f, 2000.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Held w;
    w.assets->rb2d_Character->SetVelocity({0.25f, 0.0f});
    w.Gesture(c.release);
    EXPECT_EQ(w.play->jumpCount, 1);
    EXPECT_EQ(w.play->moved, c.slides);
    // A slide lets go of the slingshot, so falling may now end the game; a straight jump sets
    // Jumped instead and leaves game over disabled.
    EXPECT_EQ(w.play->EnableGameOver, c.slides);
    EXPECT_EQ(w.play->Jumped, !c.slides);
    const Vector2 f = w.Force();
    EXPECT_NEAR(f.x, c.slides ? c.force.x : 0.25f, 0.5f);
    EXPECT_FLOAT_EQ(f.y, c.force.y);
  }
}

TEST(PlayCharacter, ReleaseIsIgnoredUnlessAJumpIsAllowed) {
  struct Case {
    std::string what;
    bool enableJump;
    bool jumped;
  };
  // Either flag alone blocks the release: Jumped while still in the zone, or EnableJump being off
  // although no jump was made. Both a tap and a full tilt are tried, since they take different
  // paths when allowed.
  for (const Case& c : {Case{"rising from a jump", true, true}, Case{"outside the jump zone", false, false}}) {
    SCOPED_TRACE(c.what);
    for (Vector2 release : {Vector2{560.0f, 880.0f}, Tilted(50.0f)}) {
      Held w;
      w.play->EnableJump = c.enableJump;
      w.play->Jumped = c.jumped;
      w.Gesture(release);
      EXPECT_EQ(w.play->jumpCount, 0);
      EXPECT_FALSE(w.play->moved);
      EXPECT_EQ(w.Force(), (Vector2{}));
    }
  }
}

TEST(PlayCharacter, UpgradedForcesApplyOutsideTheTutorialOnly) {
  Held w;
  w.settings->jumpForce = 2200.0f;
  w.settings->moveForce = 2100.0f;
  // 60 degrees is past full tilt, and the strength is capped at 1: the force is 2100, not 2100 *
  // 60 / 50 = 2520.
  w.Gesture(Tilted(60.0f));
  EXPECT_EQ(w.Force(), (Vector2{2100.0f, 2200.0f}));

  Held t;
  t.settings->jumpForce = 2200.0f;
  t.settings->moveForce = 2100.0f;
  t.settings->isEnableInGameTutorial = true;
  t.settings->isGameTutorialStarted = true;
  t.settings->gameTutorialStage = game::TutorialStep::LetGoToSlide;
  t.Gesture({560.0f, 880.0f});  // a tap: step 6 slides at full strength anyway
  EXPECT_EQ(t.Force(), (Vector2{2000.0f, 2000.0f}));
  EXPECT_EQ(t.settings->gameTutorialStage, game::TutorialStep::Sliding);
}

// Outside the tutorial a slide's sideways force is the upgraded force times the drag's strength, and every
// jump and slide goes up with the upgraded jump force.
TEST(PlayCharacter, UpgradedForcesScaleWithTheDragsStrength) {
  struct Case {
    std::string what;
    Vector2 release;
    Vector2 force;
  };
  // Only the sideways part scales: 0.5 * 2100 = 1050 at half tilt, while the upward force stays
  // 2200 in all three cases.
  const Case cases[] = {
      {"tap", {560.0f, 880.0f}, {0.25f, 2200.0f}},
      {"half tilt", Tilted(25.0f), {1050.0f, 2200.0f}},
      {"full tilt", Tilted(50.0f), {2100.0f, 2200.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Held w;
    w.settings->jumpForce = 2200.0f;
    w.settings->moveForce = 2100.0f;
    w.assets->rb2d_Character->SetVelocity({0.25f, 0.0f});
    w.Gesture(c.release);
    EXPECT_NEAR(w.Force().x, c.force.x, 1.0f);
    EXPECT_FLOAT_EQ(w.Force().y, c.force.y);
  }
}

TEST(PlayCharacter, AimingAidsFollowTheFinger) {
  Held w;
  w.Press(kPress);
  // The guides sit at depth 2 and the direction marker, checked further down, at depth 1. All of
  // them are anchored where the finger went down.
  const Vector3 guideAt = w.camera->ScreenToWorldPoint({kPress.x, kPress.y, 2.0f});
  EXPECT_TRUE(w.assets->go_Guide->ActiveSelf());
  EXPECT_EQ(w.assets->cont_Guide->Position(), guideAt);
  EXPECT_EQ(w.assets->cont_GuideTutorial->Position(), guideAt);
  EXPECT_TRUE(w.settings->isGamePlayPressed);

  // The marker's height shows the vertical speed: 60 when rising at 2, 30 at 0.5 and 0 when
  // falling at 3. Its width stays 50.
  struct Case {
    float vy;
    Vector3 scale;
  };
  w.PointAt(Tilted(25.0f));
  for (Case c :
       {Case{2.0f, {50.0f, 60.0f, 0.0f}}, Case{0.5f, {50.0f, 30.0f, 0.0f}}, Case{-3.0f, {50.0f, 0.0f, 0.0f}}}) {
    w.assets->rb2d_Character->SetVelocity({0.0f, c.vy});
    w.movement->Update();
    EXPECT_TRUE(w.assets->go_Direction->ActiveSelf());
    EXPECT_EQ(w.assets->cont_Direction->LocalScale(), c.scale) << "vy " << c.vy;
    // The rotation has the opposite sign to the drag: a tilt of 25 degrees turns the aids to -25.
    EXPECT_NEAR(w.assets->cont_Direction->Rotation(), -25.0f, 1e-3f);
    EXPECT_NEAR(w.assets->cont_Guide->Rotation(), -25.0f, 1e-3f);
  }
  EXPECT_EQ(w.assets->cont_Direction->Position(), w.camera->ScreenToWorldPoint({kPress.x, kPress.y, 1.0f}));

  // Leaving the zone hides the marker though the finger is down; re-entry places it again.
  w.movement->OnTriggerExit2D(w.Zone(w.stages[0]));
  // No Update has run since the exit, so the exit handler itself must hide the marker.
  EXPECT_FALSE(w.assets->go_Direction->ActiveSelf());
  EXPECT_FALSE(w.play->EnableJump);
  w.EnterZone(w.stages[0]);
  w.movement->Update();
  EXPECT_TRUE(w.assets->go_Direction->ActiveSelf());

  w.Release(Tilted(25.0f));
  for (engine::GameObject* aid : {w.assets->go_Direction, w.assets->go_Guide, w.assets->go_GuideTutorial})
    EXPECT_FALSE(aid->ActiveSelf()) << aid->Name();
  EXPECT_FALSE(w.settings->isGamePlayPressed);
}

TEST(PlayCharacter, FallingAgainAllowsTheNextJump) {
  Held w;
  w.Gesture({560.0f, 880.0f});
  // Asserted first, because the final check would pass without proving anything if the tap had
  // never set Jumped.
  ASSERT_TRUE(w.play->Jumped);
  w.assets->rb2d_Character->SetVelocity({0.0f, 3.0f});
  w.movement->Update();
  EXPECT_TRUE(w.play->Jumped) << "still rising";
  w.assets->rb2d_Character->SetVelocity({0.0f, -0.5f});
  w.movement->Update();
  EXPECT_FALSE(w.play->Jumped);
}

TEST(PlayCharacter, JumpZoneEntryNeedsALiveZoneAndNoSlide) {
  struct Case {
    std::string what;
    bool effectorOn;
    bool moved;
    bool enables;
  };
  for (const Case& c : {Case{"live zone", true, false, true}, Case{"zone of a stage not current", false, false, false},
                        Case{"after a slide", true, true, false}}) {
    Held w;
    // Both flags start opposite to what a successful entry leaves, undoing the entry made by Held,
    // so a refused entry shows up as no change.
    w.play->EnableJump = false;
    w.play->Jumped = true;
    w.play->moved = c.moved;
    w.Effector(w.stages[1])->SetEnabled(c.effectorOn);
    w.EnterZone(w.stages[1]);
    EXPECT_EQ(w.play->EnableJump, c.enables) << c.what;
    EXPECT_EQ(w.play->Jumped, !c.enables) << c.what;
  }
}

TEST(PlayCharacter, GameOverSurfacesCountOnlyOnceTheSlingshotLetGo) {
  struct Case {
    std::string what;
    bool trigger;  // the sea is a trigger; a platform is struck
    bool released;
  };
  for (const Case& c : {Case{"sea while held", true, false}, Case{"sea after letting go", true, true},
                        Case{"platform while held", false, false}, Case{"platform after letting go", false, true}}) {
    SCOPED_TRACE(c.what);
    Held w;
    // This flag alone separates the held cases from the released ones; the contact is otherwise
    // the same.
    w.play->EnableGameOver = c.released;
    engine::GameObject& surface =
        c.trigger ? w.assets->trans_foreGroundSeaBack->gameObject() : w.engine.scene().CreateObject("Deck");
    // The plain object becomes a game-over surface through its tag, and it needs a collider to
    // hand to the collision handler.
    if (!c.trigger) {
      surface.SetTag(w.assets->tag_GameOverField);
      surface.AddComponent<engine::BoxCollider2D>();
    }
    auto& collider = *surface.GetComponent<engine::BoxCollider2D>();
    // An x of 3.5 marks the splash: the effect moves there only when the sea ends the game, not
    // when a platform does.
    w.assets->trans_Character->SetPosition({3.5f, -4.0f, 0.0f});
    if (c.trigger)
      w.movement->OnTriggerEnter2D(collider);
    else
      w.movement->OnCollisionEnter2D(collider);
    EXPECT_EQ(w.play->isGameOver, c.released);
    const float splashX = w.assets->particlesWaterEffect->transform().Position().x;
    EXPECT_EQ(splashX == 3.5f, c.trigger && c.released) << "the splash follows the character into the sea";
  }
}

TEST(PlayCharacter, TouchingAFrameSpoilsThePerfectLanding) {
  Held w;
  auto& frame = *w.ColliderOf<engine::PolygonCollider2D>(w.stages[1], w.assets->nme_SlingshotBody_img);
  auto& post = *w.stages[1]
                    ->Find(w.assets->nme_SlingshotPlatform)
                    ->GetChild(0)
                    ->gameObject()
                    .GetComponent<engine::BoxCollider2D>();
  // The post is touched first because the frame clears the flag, after which a harmless contact
  // could no longer be told apart.
  w.movement->OnCollisionEnter2D(post);
  EXPECT_TRUE(w.play->isPerfectLanding);
  w.movement->OnCollisionEnter2D(frame);
  EXPECT_FALSE(w.play->isPerfectLanding);
}

TEST(PlayCharacter, TutorialWalksItsSevenSteps) {
  Held w;
  game::GameSettings& s = *w.settings;
  s.isEnableInGameTutorial = true;
  // Differs from the base force of 2000, so the sums below show which force each step used.
  s.jumpForce = 2400.0f;
  engine::Rigidbody2D& body = *w.assets->rb2d_Character;
  auto panels = [&] {
    return std::string{w.assets->go_InstStep1->ActiveSelf() ? '1' : '-',
                       w.assets->go_InstStep2->ActiveSelf() ? '2' : '-',
                       w.assets->go_InstStep3->ActiveSelf() ? '3' : '-'};
  };
  // Sets the vertical speed, negative for a fall, and runs one Update, which is what moves the
  // tutorial on between releases.
  auto rising = [&](float vy) {
    body.SetVelocity({0.0f, vy});
    w.movement->Update();
  };

  w.anim->initializeInGameTutorial();
  EXPECT_EQ(s.gameTutorialStage, game::TutorialStep::Hold);
  EXPECT_EQ(panels(), "1--");
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

  // Step 1: the finger resumes the game; lifting it pauses again; a fast rise with it down moves on.
  w.Press(Tilted(50.0f));
  EXPECT_EQ(panels(), "---");
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.2f);
  w.PointAt(Tilted(50.0f) + Vector2{-150.0f, -150.0f});
  EXPECT_EQ(w.anim->GetArrowGuideAngle(w.movement->firstPress, {}), 0.0f) << "the arrow points straight up";
  w.PointAt(Tilted(50.0f));
  w.movement->isButtonUp();
  EXPECT_EQ(panels(), "1--");
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  w.Press(kPress);
  // A rise of 6 is still too slow and 7 is enough, so the limit lies between them.
  rising(6.0f);
  EXPECT_EQ(s.gameTutorialStage, game::TutorialStep::Hold);
  rising(7.0f);
  EXPECT_EQ(s.gameTutorialStage, game::TutorialStep::LetGoToJump);
  EXPECT_EQ(panels(), "-2-");
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

  // Step 2: the release jumps straight up, whatever the drag.
  w.Release(Tilted(50.0f));
  EXPECT_TRUE(w.play->Jumped);
  EXPECT_FALSE(w.play->moved);
  // The exact value also shows that the full-tilt release in step 1 added no force. This jump uses
  // the upgraded 2400 even in the tutorial.
  EXPECT_EQ(w.Force(), (Vector2{0.0f, 2400.0f}));
  EXPECT_EQ(s.gameTutorialStage, game::TutorialStep::Jumping);
  EXPECT_EQ(panels(), "---");
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.2f);

  // Step 3 runs until the fall; step 4 then waits for the full tilt.
  rising(4.0f);
  EXPECT_EQ(s.gameTutorialStage, game::TutorialStep::Jumping);
  rising(-1.0f);
  EXPECT_EQ(s.gameTutorialStage, game::TutorialStep::Tilt);
  EXPECT_EQ(panels(), "--3");
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  w.Press(kPress);
  EXPECT_TRUE(w.assets->go_GuideTutorial->ActiveSelf());
  // Full tilt is accepted somewhere between 48.5 and 49.5 degrees, slightly short of the 50 that
  // gives full strength. Update has to notice this while the time scale is 0.
  for (float tilt : {20.0f, 45.0f, 48.5f}) {
    w.PointAt(Tilted(tilt));
    rising(-1.0f);
    EXPECT_EQ(s.gameTutorialStage, game::TutorialStep::Tilt) << "tilt " << tilt;
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  }
  w.PointAt(Tilted(49.5f));
  rising(-1.0f);
  EXPECT_EQ(s.gameTutorialStage, game::TutorialStep::TiltHeld);
  EXPECT_EQ(panels(), "---");
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.2f);

  // Step 5: losing the tilt goes back to step 4; a fast rise at full tilt moves on.
  w.PointAt(Tilted(30.0f));
  rising(2.0f);
  EXPECT_EQ(s.gameTutorialStage, game::TutorialStep::Tilt);
  EXPECT_EQ(panels(), "--3");
  w.PointAt(Tilted(80.0f));
  // A tilt of 80 degrees counts as full. The slow rise only restores TiltHeld; the faster one that
  // follows is needed to move on.
  rising(2.0f);
  EXPECT_EQ(s.gameTutorialStage, game::TutorialStep::TiltHeld);
  rising(7.0f);
  EXPECT_EQ(s.gameTutorialStage, game::TutorialStep::LetGoToSlide);
  EXPECT_EQ(panels(), "-2-");
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

  // Step 6: the release slides at full strength with the base forces.
  w.Release(Tilted(10.0f));
  EXPECT_TRUE(w.play->moved);
  // Upward, 2000 is this slide's base force and 2400 is still pending from the jump in step 2.
  // Sideways, the 10 degree drag gives the full 2000 rather than 10 / 50 * 2000 = 400.
  EXPECT_EQ(w.Force(), (Vector2{2000.0f, 2000.0f + 2400.0f}));
  EXPECT_EQ(s.gameTutorialStage, game::TutorialStep::Sliding);
  EXPECT_EQ(panels(), "---");
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.2f);

  // Step 7: releases do nothing.
  const int count = w.play->jumpCount;
  // These flags would normally allow a jump, so an unchanged count can only come from the tutorial
  // step.
  w.play->EnableJump = true;
  w.play->Jumped = false;
  w.Gesture(Tilted(50.0f));
  EXPECT_EQ(w.play->jumpCount, count);
  EXPECT_EQ(s.gameTutorialStage, game::TutorialStep::Sliding);
}

}  // namespace
