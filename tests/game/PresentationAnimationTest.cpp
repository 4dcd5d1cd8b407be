/*
 * Checks the game's animation component by setting state by hand, then either calling its methods
 * directly or stepping frames of 1/60 s, and reading labels, transforms and bodies back through
 * the registry. Comment labels pass through a queue that grows, holds and clears one pair at a
 * time, so those tests count frames. Cloud drift and the character's slide do not step on every
 * frame, which makes the number of frames since start-up matter. Sounds are judged by how often
 * their sources have played.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PresentationScene.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Time.h"

namespace {

using presentation_test::PresentationScene;

// GoogleTest creates a new fixture for each test, so the frame count, comment queue and play
// counts begin afresh.
class PresentationAnimation : public ::testing::Test {
 protected:
  void SetUp() override { s.Start(); }

  // Steps frames until the comment label is fully grown, or fails after a second.
  int FramesUntilFullSize(engine::Text* comment) {
    // Returns how many frames were stepped, counting from 1; a label that is still full after the
    // first step gives 1. ADD_FAILURE does not abort, so after a timeout the caller carries on
    // with -1.
    for (int i = 1; i <= 60; ++i) {
      s.Frames(1);
      if (comment->FontSize() == 50) return i;
    }
    ADD_FAILURE() << "comment never reached full size";
    return -1;
  }

  PresentationScene s;
};

// The order of the sets depends on the random seed, so several seeds are tried and only the
// collection of places is compared.
TEST_F(PresentationAnimation, PositionCloudsPlacesEachSetOnceAlongTheRow) {
  for (std::uint32_t seed : {1u, 2u, 3u, 7u, 42u}) {
    s.engine.random().Seed(seed);
    // -999 is no valid place, so a set that was skipped would show up. The non-zero y and z prove
    // that both are reset to 0.
    for (engine::Transform* set : s.assets->trans_foreGroundCloudPar->Children())
      set->SetLocalPosition({-999.0f, 5.0f, 1.0f});
    s.anim->PositionClouds();
    std::vector<float> xs;
    for (engine::Transform* set : s.assets->trans_foreGroundCloudPar->Children()) {
      xs.push_back(set->LocalPosition().x);
      EXPECT_EQ(set->LocalPosition().y, 0.0f);
      EXPECT_EQ(set->LocalPosition().z, 0.0f);
    }
    std::sort(xs.begin(), xs.end());
    // Sorting removes the random order. Two sets on one place would leave a duplicate and a gap,
    // and so fail. Exact comparison works because these multiples of 30 are exact in float.
    EXPECT_EQ(xs, (std::vector<float>{0.0f, 30.0f, 60.0f, 90.0f, 120.0f})) << "seed " << seed;
  }
}

TEST_F(PresentationAnimation, CloudsDriftLeftOnEverySecondFrameAndWrapBelowMinusFifty) {
  // The step is taken before the wrap is tested. -49.995 moves to -50.005, which is below -50, and
  // gains 150 to give 99.995; -49 only reaches -49.01 and stays on the left.
  struct Case {
    float start;
    float expected;
  };
  // One drift step at 1/60 s is 1/60 * 0.3 * 2 = 0.01.
  const std::vector<Case> cases = {{10.0f, 9.99f}, {-49.0f, -49.01f}, {-50.19f, 99.8f}, {-49.995f, 99.995f}};
  auto* clouds = s.assets->trans_foreGroundCloudPar;
  for (std::size_t i = 0; i < cases.size(); ++i)
    clouds->GetChild(static_cast<int>(i))->SetLocalPosition({cases[i].start, 1.5f, 0.0f});
  s.Frames(1);  // frame 1: skipped by the frame divider
  EXPECT_EQ(clouds->GetChild(0)->LocalPosition().x, 10.0f);
  s.Frames(1);  // frame 2: one drift step
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const engine::Vector3 p = clouds->GetChild(static_cast<int>(i))->LocalPosition();
    // The tolerance covers float rounding near 100 yet is a hundred times smaller than one drift
    // step, so a missed or doubled step still fails.
    EXPECT_NEAR(p.x, cases[i].expected, 1e-4) << "start " << cases[i].start;
    EXPECT_EQ(p.y, 1.5f);
  }
}

// All three pairs are queued before any frame runs, as when one landing earns several comments.
TEST_F(PresentationAnimation, ThreeCommentsAtOneLandingFlashOnePairAtATime) {
  engine::Text* comments[] = {s.assets->lbl_CommSkipped, s.assets->lbl_CommPerfect, s.assets->lbl_CommCombo};
  engine::Text* descs[] = {s.assets->lbl_CommSkippedDesc, s.assets->lbl_CommPerfectDesc, s.assets->lbl_CommComboDesc};
  const char* texts[] = {"Skipped x1!", "Perfect x2!", "Combo x3!"};
  for (int i = 0; i < 3; ++i) {
    comments[i]->SetText(texts[i]);
    descs[i]->SetText("+3 multiplier");
    // Full alpha and size 40 are set first so that the immediate reset by TextAppear, to size 1
    // and alpha 0, can be seen.
    comments[i]->color.a = 1.0f;
    comments[i]->SetFontSize(40);
    s.anim->TextAppear(comments[i], descs[i]);
    EXPECT_EQ(comments[i]->FontSize(), 1);
    EXPECT_EQ(descs[i]->FontSize(), 1);
    EXPECT_EQ(comments[i]->color.a, 0.0f);
    EXPECT_EQ(descs[i]->color.a, 0.0f);
  }
  // The first call plays the sound and leaves CommentSoundPlayed set, which keeps the other two
  // calls silent.
  EXPECT_EQ(s.Sound("Score", "Comment")->PlayCount(), 1) << "one comment sound per score update";
  EXPECT_TRUE(s.anim->CommentSoundPlayed);

  // Record, frame by frame, which comment is on screen.
  std::vector<int> shown;
  // Four seconds leave room for three flashes of about 1.1 s, 3.3 s in total, plus time to see the
  // last one clear.
  for (int f = 0; f < 60 * 4; ++f) {
    s.Frames(1);
    // -1 stands for a frame with no comment showing. Only an alpha of exactly 1 counts as showing.
    int visible = -1;
    for (int i = 0; i < 3; ++i) {
      if (comments[i]->color.a == 1.0f) {
        EXPECT_EQ(visible, -1) << "two comments on screen at frame " << f;
        visible = i;
      }
    }
    shown.push_back(visible);
  }
  // Each pair shows in order for about 0.1 s of growth plus 1 s of hold, then clears.
  for (int i = 0; i < 3; ++i) {
    const auto first = std::find(shown.begin(), shown.end(), i);
    // Fatal on purpose: the checks below have no meaning for a comment that never appeared.
    ASSERT_NE(first, shown.end()) << texts[i];
    const auto frames = std::count(shown.begin(), shown.end(), i);
    // 1.1 s is 66 frames, 6 of growth and 60 of hold; the tolerance allows 3 frames either way.
    EXPECT_NEAR(static_cast<double>(frames) / 60.0, 1.1, 0.05) << texts[i];
    EXPECT_EQ(comments[i]->GetText(), "") << "the hold empties the text";
    EXPECT_EQ(descs[i]->GetText(), "");
    EXPECT_EQ(comments[i]->color.a, 0.0f);
    if (i > 0) {
      // Both iterators point to first appearances in the same recording, so the later one must
      // belong to the pair queued later.
      EXPECT_GT(first, std::find(shown.begin(), shown.end(), i - 1));
    }
  }
  EXPECT_TRUE(s.anim->QueuedComments().empty());
  EXPECT_TRUE(s.anim->QueuedDescriptions().empty());
}

TEST_F(PresentationAnimation, CommentAndDescriptionGrowToFullSizeInATenthOfASecond) {
  engine::Text* comment = s.assets->lbl_CommPerfect;
  engine::Text* desc = s.assets->lbl_CommPerfectDesc;
  s.anim->TextAppear(comment, desc);
  std::vector<int> sizes;
  // Frame 1 gives 1 + 49/6 = 9.17, so 9; frame 3 gives 25.5, a tie that goes to the even 26; frame
  // 6 reaches t = 1 and size 50. The two extra frames show that growth stops there.
  for (int i = 0; i < 8; ++i) {
    s.Frames(1);
    sizes.push_back(comment->FontSize());
  }
  // t grows by 10/60 a frame: round(1 + 49 t), ties to even.
  EXPECT_EQ(sizes, (std::vector<int>{9, 17, 26, 34, 42, 50, 50, 50}));
  // The description finishes along with its comment, but its full size is half as large.
  EXPECT_EQ(desc->FontSize(), 25);
}

// Both queue entries point to the same two labels, so whatever one entry does to text, size or
// alpha also hits the other.
TEST_F(PresentationAnimation, APairQueuedWhileAnotherIsHeldWaitsItsTurnEvenForTheSameLabel) {
  engine::Text* comment = s.assets->lbl_CommPerfect;
  engine::Text* desc = s.assets->lbl_CommPerfectDesc;
  comment->SetText("Perfect x1!");
  s.anim->TextAppear(comment, desc);
  FramesUntilFullSize(comment);
  // Two frames beyond full size make sure that growth is over and the hold has begun.
  s.Frames(2);  // held now
  ASSERT_EQ(comment->FontSize(), 50);

  // The next landing queues the same labels again while the first entry is held.
  s.anim->CommentSoundPlayed = false;
  comment->SetText("Perfect x2!");
  s.anim->TextAppear(comment, desc);
  EXPECT_EQ(s.Sound("Score", "Comment")->PlayCount(), 2);
  // An entry stays in the queue throughout its hold, so the held one and the new one are both
  // counted.
  EXPECT_EQ(s.anim->QueuedComments().size(), 2u);
  EXPECT_EQ(comment->FontSize(), 1) << "the element drops to size 1 at once";
  EXPECT_EQ(comment->color.a, 0.0f);
  // Growth takes 6 frames, so 10 would have changed the size if the second entry were already
  // running.
  s.Frames(10);
  EXPECT_EQ(comment->FontSize(), 1) << "the second entry waits while the first is held";

  // With the 2 and 10 frames already spent this makes 72, more than the 60-frame hold. The second
  // entry may have begun or even finished growing by now, which FramesUntilFullSize accepts.
  s.Frames(60);  // the first hold ends
  EXPECT_EQ(comment->GetText(), "") << "the earlier hold empties the shared text";
  EXPECT_EQ(s.anim->QueuedComments().size(), 1u);
  FramesUntilFullSize(comment);
  EXPECT_EQ(comment->color.a, 1.0f);
  // "Perfect x2!" was written before the first hold emptied the label, so the second flash runs at
  // full size and alpha with no text.
  EXPECT_EQ(comment->GetText(), "");
}

TEST_F(PresentationAnimation, ReloadEmptiesTheQueueAndAWaitingHoldStillEndsCleanly) {
  engine::Text* comment = s.assets->lbl_CommCombo;
  engine::Text* desc = s.assets->lbl_CommComboDesc;
  comment->SetText("Combo x2!");
  s.anim->TextAppear(comment, desc);
  // This second pair is still waiting when Reload runs and must therefore be dropped.
  s.anim->TextAppear(s.assets->lbl_CommSkipped, s.assets->lbl_CommSkippedDesc);
  FramesUntilFullSize(comment);
  s.Frames(2);
  // Both flags are raised and the splash effect is moved so that each reset made by Reload is
  // visible.
  s.anim->EnableLerp = true;
  s.anim->CommentSoundPlayed = true;
  s.assets->particlesWaterEffect->transform().SetPosition({3.0f, -4.0f, 2.0f});

  s.anim->Reload();
  EXPECT_TRUE(s.anim->QueuedComments().empty());
  EXPECT_TRUE(s.anim->QueuedDescriptions().empty());
  EXPECT_FALSE(s.anim->EnableLerp);
  EXPECT_FALSE(s.anim->CommentSoundPlayed);
  EXPECT_EQ(comment->GetText(), "Combo x2!") << "the texts themselves are not touched";
  // Only x goes back to -20; y and z keep the values set above.
  EXPECT_EQ(s.assets->particlesWaterEffect->transform().Position(), (engine::Vector3{-20.0f, -4.0f, 2.0f}));

  // Longer than the rest of the 60-frame hold, and long enough for the dropped pair to have
  // started growing had it survived.
  s.Frames(70);
  EXPECT_EQ(comment->GetText(), "") << "the pending hold still clears its texts";
  EXPECT_EQ(comment->color.a, 0.0f);
  EXPECT_EQ(s.assets->lbl_CommSkipped->FontSize(), 1) << "the dropped pair never flashes";
}

TEST_F(PresentationAnimation, NothingMovesWhileTheTimeScaleIsZero) {
  engine::Text* comment = s.assets->lbl_CommPerfect;
  s.anim->TextAppear(comment, s.assets->lbl_CommPerfectDesc);
  // Three frames stop the growth halfway, at size 26, so a later change in either direction would
  // be noticed.
  s.Frames(3);
  s.assets->trans_Character->SetLocalPosition({2.0f, 1.0f, 0.0f});
  // The slide needs an upward velocity; without one the character would stay put even with time
  // running.
  s.assets->rb2d_Character->SetVelocity({0.0f, 50.0f});
  s.anim->EnableLerp = true;
  const int size = comment->FontSize();
  const float cloudX = s.assets->trans_foreGroundCloudPar->GetChild(0)->LocalPosition().x;

  engine::Time::SetTimeScale(0.0f);
  // Two seconds of frames at scale 0, far more than the growth, drift or slide would need to show
  // movement.
  s.Frames(120);
  EXPECT_EQ(comment->FontSize(), size);
  EXPECT_EQ(s.assets->trans_foreGroundCloudPar->GetChild(0)->LocalPosition().x, cloudX);
  EXPECT_EQ(s.assets->trans_Character->LocalPosition().x, 2.0f);

  engine::Time::SetTimeScale(1.0f);
  // Drift happens on every second frame, so a single frame could miss it; four cannot.
  s.Frames(4);
  EXPECT_GT(comment->FontSize(), size);
  EXPECT_LT(s.assets->trans_foreGroundCloudPar->GetChild(0)->LocalPosition().x, cloudX);
  EXPECT_LT(s.assets->trans_Character->LocalPosition().x, 2.0f);
}

// Positions are compared after rounding to one decimal. In every case, stopped or not, the
// horizontal velocity of 4 is cleared and the vertical one is kept.
TEST_F(PresentationAnimation, SlideOntoTheStageStopsWhenRoundedPositionsMatchOrOnASwipe) {
  struct Case {
    float characterX;
    float stageX;
    float verticalVelocity;
    bool moved;
    bool stops;
    float expectedX;  // after one slide step
  };
  const std::vector<Case> cases = {
      {0.04f, 0.0f, 50.0f, false, true, 0.04f},    // both round to 0.0
      {0.25f, 0.2f, 50.0f, false, true, 0.25f},    // 0.25 rounds to 0.2: ties to even
      {-0.04f, 0.0f, 50.0f, false, true, -0.04f},  // -0.0 equals 0.0
      {0.06f, 0.0f, 50.0f, false, false, 0.059f},  // 0.1 against 0.0: t = 1/60 * 2 * 0.5
      {1.0f, 0.0f, 50.0f, false, false, 1.0f - 1.0f / 60.0f},
      {1.0f, 0.0f, -20.0f, false, false, 1.0f},  // moving down: t <= 0, no change
      {1.0f, 0.0f, 0.0f, false, false, 1.0f},
      {3.0f, 0.0f, 50.0f, true, true, 3.0f},  // a swipe ends the slide anywhere
  };
  s.Frames(1);  // an odd frame: sets the frame time, no slide step
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "character x " << c.characterX << " stage x " << c.stageX);
    // Clears what the previous case left behind; EnableLerp is switched on again below.
    s.anim->Reload();
    s.stage->SetLocalPosition({c.stageX, -2.0f, 0.0f});
    s.assets->trans_Character->SetLocalPosition({c.characterX, 1.0f, 0.5f});
    s.assets->rb2d_Character->SetVelocity({4.0f, c.verticalVelocity});
    // Starting with FreezeRotation shows whether a stop replaces the constraints or leaves them
    // alone.
    s.assets->rb2d_Character->SetConstraints(engine::RigidbodyConstraints2D::FreezeRotation);
    s.play->moved = c.moved;
    s.anim->EnableLerp = true;

    // Called directly, so exactly one slide step is made whatever the frame number, using the
    // frame time left by the frame stepped before the loop.
    s.anim->RealignCharacter();
    EXPECT_EQ(s.anim->EnableLerp, !c.stops);
    EXPECT_NEAR(s.assets->trans_Character->LocalPosition().x, c.expectedX, 1e-5);
    EXPECT_EQ(s.assets->trans_Character->LocalPosition().y, 1.0f);
    EXPECT_EQ(s.assets->rb2d_Character->Velocity(), (engine::Vector2{0.0f, c.verticalVelocity}));
    EXPECT_EQ(s.assets->rb2d_Character->Constraints(), c.stops ? engine::RigidbodyConstraints2D::FreezePositionX
                                                               : engine::RigidbodyConstraints2D::FreezeRotation)
        << "a stop freezes x only, clearing other constraints";
  }
}

TEST_F(PresentationAnimation, ArrowGuideAngleIsTheTouchAngleLessNinetyClampedToTheScope) {
  auto& input = s.engine.AddSubsystem<engine::InputSystem>();
  s.control->Game = s.assets;
  // The touch angle is that of the vector (dx, dy), and the guide is that angle minus 90, kept
  // between -50 and 0. (200, 200) gives 45 and then -45; (-200, 200) gives 135, then 45, clamped
  // to 0; (200, 35.27) gives 10, then -80, clamped to -50.
  struct Case {
    float dx, dy;  // first press minus pointer, in pixels
    float touchAngle;
    float guide;
  };
  const std::vector<Case> cases = {
      {0, 200, 90, 0},     {200, 200, 45, -45},    {100, 173.2f, 60, -30}, {200, 35.27f, 10, -50},
      {-200, 200, 135, 0}, {-200, 0, 180, 0},      {200, -200, -45, -50},  {0, -200, -90, -50},
      {200, 0, 0, -50},    {200, 167.8f, 40, -50}, {200, 238.4f, 50, -40},
  };
  const engine::Vector2 first{500.0f, 500.0f};
  for (const Case& c : cases) {
    // Subtracting the offset makes first minus pointer equal (dx, dy): for (200, 200) the pointer
    // goes to (300, 300).
    input.PointerMove({first.x - c.dx, first.y - c.dy});
    // The frame turns the queued move into the current pointer position before the angle is asked
    // for.
    s.Frames(1);
    EXPECT_NEAR(s.anim->GetArrowGuideAngle(first, {0.0f, 0.0f}), c.guide, 0.01) << "touch angle " << c.touchAngle;
  }
  // A tap: within the touch buffer the touch angle is 90.
  input.PointerMove({first.x + 20.0f, first.y - 30.0f});
  s.Frames(1);
  EXPECT_EQ(s.anim->GetArrowGuideAngle(first, first), 0.0f);
}

TEST_F(PresentationAnimation, StillingAndFreezingTheCharacter) {
  engine::Rigidbody2D* body = s.assets->rb2d_Character;
  // Every call below alters the bodies, so each check starts from the same moving, turning,
  // non-kinematic state.
  auto reset = [&] {
    body->SetKinematic(false);
    for (engine::Rigidbody2D* b : {body, s.part}) {
      b->SetVelocity({3.0f, -2.0f});
      b->SetAngularVelocity(45.0f);
    }
    s.assets->trans_Character->SetRotation(30.0f);
  };

  reset();
  // The body becomes kinematic with either argument; the argument only decides whether the
  // velocities of the body and its parts are cleared.
  s.anim->FreezeCharacterMoveMovement(false);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_EQ(body->Velocity(), (engine::Vector2{3.0f, -2.0f})) << "false keeps every velocity";
  EXPECT_EQ(s.part->AngularVelocity(), 45.0f);

  reset();
  s.anim->FreezeCharacterMoveMovement(true);
  EXPECT_TRUE(body->IsKinematic());
  for (engine::Rigidbody2D* b : {body, s.part}) {
    EXPECT_EQ(b->Velocity(), (engine::Vector2{0.0f, 0.0f}));
    EXPECT_EQ(b->AngularVelocity(), 0.0f);
  }

  reset();
  s.anim->RemoveCharacterXVelocity();
  EXPECT_EQ(body->Velocity(), (engine::Vector2{0.0f, -2.0f}));

  reset();
  s.anim->RemoveCharacterAllVelocity();
  EXPECT_EQ(body->Velocity(), (engine::Vector2{0.0f, 0.0f}));
  EXPECT_EQ(body->AngularVelocity(), 0.0f);
  // The rotation itself is reset along with the spin, from 30 degrees to 0.
  EXPECT_EQ(s.assets->trans_Character->Rotation(), 0.0f);
  EXPECT_EQ(s.part->Velocity(), (engine::Vector2{3.0f, -2.0f})) << "only the main body";

  reset();
  // The disabled call comes first, while the velocities are still non-zero, so that doing nothing
  // can be told from clearing them.
  s.anim->SetEnabled(false);
  s.anim->RemoveCharacterPartsVelocity();
  EXPECT_EQ(s.part->Velocity(), (engine::Vector2{3.0f, -2.0f})) << "does nothing while the component is disabled";
  s.anim->SetEnabled(true);
  s.anim->RemoveCharacterPartsVelocity();
  for (engine::Rigidbody2D* b : {body, s.part}) {
    EXPECT_EQ(b->Velocity(), (engine::Vector2{0.0f, 0.0f}));
    EXPECT_EQ(b->AngularVelocity(), 0.0f);
  }
}

// Each pass sets all its inputs again, because the first one stops time and changes the tutorial
// state.
TEST_F(PresentationAnimation, TutorialStartsStoppedOnStepOneUnlessThePlayerIsPressing) {
  for (bool pressing : {false, true}) {
    SCOPED_TRACE(pressing ? "pressing" : "not pressing");
    // A scale other than 1 shows that a pressing player's time is left alone and not just set back
    // to normal.
    engine::Time::SetTimeScale(1.2f);
    s.settings->isGamePlayPressed = pressing;
    // Starting on a later step with its panel showing proves that the tutorial goes back to Hold
    // and hides that panel.
    s.settings->gameTutorialStage = game::TutorialStep::Tilt;
    s.assets->go_InstStep2->SetActive(true);
    s.assets->trans_Character->SetLocalPosition({5.0f, -1.0f, 0.0f});
    s.assets->rb2d_Character->SetVelocity({1.0f, 1.0f});

    s.anim->initializeInGameTutorial();
    EXPECT_TRUE(s.settings->isGameTutorialStarted);
    EXPECT_EQ(s.settings->gameTutorialStage, game::TutorialStep::Hold);
    EXPECT_EQ(s.assets->trans_Character->LocalPosition(), s.settings->firstCharPos);
    EXPECT_EQ(s.assets->rb2d_Character->Velocity(), (engine::Vector2{0.0f, 0.0f}));
    EXPECT_FALSE(s.assets->go_InstStep2->ActiveSelf());
    EXPECT_EQ(s.assets->go_InstStep1->ActiveSelf(), !pressing);
    EXPECT_EQ(engine::Time::TimeScale(), pressing ? 1.2f : 0.0f);

    s.anim->HideAllTutorials();
    EXPECT_FALSE(s.settings->isGameTutorialStarted);
    EXPECT_FALSE(s.assets->go_InstStep1->ActiveSelf());
  }
}

// Only x follows the character; the effect keeps its own height of -7 and depth of 1.
TEST_F(PresentationAnimation, SplashWaterMovesTheEffectUnderTheCharacterAndPlaysOneSound) {
  s.assets->trans_Character->SetPosition({4.5f, -6.0f, 0.0f});
  s.assets->particlesWaterEffect->transform().SetPosition({-20.0f, -7.0f, 1.0f});
  s.anim->SplashWater();
  EXPECT_EQ(s.assets->particlesWaterEffect->transform().Position(), (engine::Vector3{4.5f, -7.0f, 1.0f}));
  EXPECT_TRUE(s.assets->particlesWaterEffect->IsPlaying());
  EXPECT_EQ(s.PlayCount("WaterSplashes"), 1);

  // No frame runs between the two splashes, so the first sound is still playing: the effect moves
  // to the new x, but the count stays at 1.
  s.assets->trans_Character->SetPosition({6.0f, -6.0f, 0.0f});
  s.anim->SplashWater();
  EXPECT_EQ(s.assets->particlesWaterEffect->transform().Position().x, 6.0f);
  EXPECT_EQ(s.PlayCount("WaterSplashes"), 1) << "a second splash while one sounds is silent";
}

}  // namespace
