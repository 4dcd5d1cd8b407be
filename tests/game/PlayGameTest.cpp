#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/device/Log.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameSettings.h"
#include "game/play/GO_StageDetector.h"
#include "game/play/Gameplay.h"
#include "game/scoring/ScoreManager.h"
#include "game/world/GO_RopeConnector.h"
#include "game/world/StageGenerator.h"
#include "scene/MainScene.h"
#include "scene/SceneRegistry.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// The real scene with a game in progress (tutorial off), played through the pointer.
class PlayGame : public testing_support::GameFixture {
 protected:
  static constexpr Vector2 kFinger{270.0f, 600.0f};

  // secondStageDx: where the second stage stands, 0 for the fresh layout's place.
  void StartGame(std::uint32_t seed = 1, float secondStageDx = 0.0f) {
    Boot(seed);
    BeginGame(secondStageDx);
  }
  // StartGame after the boot.
  void BeginGame(float secondStageDx) {
    AsAPlayedLaunch(secondStageDx);
    ASSERT_TRUE(Click("btn_HomePlay"));
    StepScaled(2.0);
  }

  game::Gameplay& Play() { return *Game().play; }
  engine::Transform& Stage(int n) { return Object("Stage" + std::to_string(n))->transform(); }
  std::string Current() { return Game().currentStage->gameObject().Name(); }
  game::GO_RopeConnector& Rope(engine::Transform& stage) {
    return *stage.FindPath(Game().nme_SlingshotRubber + "/" + Game().nme_SlingshotRubberSegments)
                ->gameObject()
                .GetComponent<game::GO_RopeConnector>();
  }
  engine::LineRenderer& Band(engine::Transform& stage) {
    return *Rope(stage).gameObject().GetComponent<engine::LineRenderer>();
  }

  void Drag(Vector2 to) {
    Press(kFinger.x, kFinger.y);
    Move(to.x, to.y);
    Release(to.x, to.y);
  }
  // Back along a line tilted this many degrees from straight down, towards the left.
  void Slide(float tiltDegrees) {
    const float r = tiltDegrees * 0.017453292f;
    Drag({kFinger.x - 250.0f * std::sin(r), kFinger.y - 250.0f * std::cos(r)});
  }
  void FullSlide() { Slide(60.0f); }
  bool WaitUntilJumpAllowed() {
    return StepUntil([&] { return Play().EnableJump && !Play().Jumped; }, 900);
  }

  // The character entering the arrival trigger of a stage, as a landing reports it.
  void Arrive(engine::Transform& stage) {
    auto* detector = stage.gameObject().GetComponentInChildren<game::GO_StageDetector>();
    detector->OnTriggerEnter2D(*Game().trans_Character->gameObject().GetComponent<engine::Collider2D>());
  }
  // The nearest stage ahead of the current one.
  engine::Transform* NextAhead() {
    const float from = Game().currentStage->Position().x;
    engine::Transform* next = nullptr;
    for (engine::Transform* s : Game().trans_SlingshotsParent->Children())
      if (s->Position().x > from && (!next || s->Position().x < next->Position().x)) next = s;
    return next;
  }

  // A straight jump: the finger goes down, and comes up while the character sinks or rests in its jump
  // zone (at rest the fluid's friction holds it with a speed of a few hundredths).
  void JumpFromTheRubber() {
    Press(kFinger.x, kFinger.y);
    ASSERT_TRUE(StepUntil(
        [&] { return Play().EnableJump && !Play().Jumped && Game().rb2d_Character->Velocity().y < 0.1f; }, 900));
    Release(kFinger.x, kFinger.y);
  }

  // Jumps from Stage1 until the rubber breaks; returns the jump that broke it.
  int JumpsUntilTheRubberBreaks(int limit) {
    for (int jump = 1; jump <= limit; ++jump) {
      JumpFromTheRubber();
      EXPECT_EQ(Play().jumpCount, jump);
      if (Play().EnableGameOver) return jump;
    }
    return 0;
  }
};

TEST_F(PlayGame, FirstArrivalIsUnscoredAndAFullSlideScoresOneLanding) {
  StartGame(1, kSlideFromRestDx);
  EXPECT_EQ(Current(), "Stage1");
  EXPECT_TRUE(Play().firstJumped);
  EXPECT_EQ(Text(Game().nme_Score), "0");
  ASSERT_TRUE(WaitUntilJumpAllowed());

  FullSlide();
  EXPECT_TRUE(Play().moved);
  EXPECT_EQ(Play().jumpCount, 1);
  ASSERT_TRUE(StepUntil([&] { return Current() == "Stage2"; }, 300));
  EXPECT_EQ(Text(Game().nme_Score), "1");
  EXPECT_EQ(Stage(2).Position().x, 0.0f) << "the world is shifted back to the origin";
  EXPECT_FLOAT_EQ(Stage(1).Position().x, -kSlideFromRestDx);
  EXPECT_EQ(engine::Time::TimeScale(), 1.2f + 0.01f);

  // Bobbing in and out of the arrival trigger scores nothing more.
  StepScaled(4.0);
  EXPECT_EQ(Current(), "Stage2");
  EXPECT_EQ(Text(Game().nme_Score), "1");
  EXPECT_EQ(engine::Time::TimeScale(), 1.2f + 0.01f);
  EXPECT_TRUE(Play().EnableJump || Play().Jumped) << "held in the new stage's jump zone";
  EXPECT_FALSE(Play().EnableGameOver);
}

TEST_F(PlayGame, StraightJumpFallsBackIntoTheSameRubber) {
  StartGame();
  ASSERT_TRUE(WaitUntilJumpAllowed());
  // Tap while the character rests or the band lifts it: a tap while it still sinks jumps all the same,
  // but its "jumped" mark is cleared on the very next even frame, before the force has acted.
  ASSERT_TRUE(StepUntil(
      [&] { return Play().EnableJump && !Play().Jumped && Game().rb2d_Character->Velocity().y >= 0.0f; }, 900));
  Tap(kFinger.x, kFinger.y);
  EXPECT_TRUE(Play().Jumped);
  EXPECT_EQ(Play().jumpCount, 1);
  Tap(kFinger.x, kFinger.y);  // rising: ignored
  EXPECT_EQ(Play().jumpCount, 1);
  StepScaled(4.0);
  EXPECT_EQ(Current(), "Stage1");
  EXPECT_FALSE(Play().EnableGameOver);
  EXPECT_FALSE(Play().isGameOver);
  EXPECT_TRUE(WaitUntilJumpAllowed());
}

TEST_F(PlayGame, RubberWearsPerJumpAndBreaksAtTheNinthJump) {
  StartGame();
  const std::vector<float> widths = {0.2f, 0.2f, 0.19f, 0.165f, 0.14f, 0.115f, 0.09f, 0.065f};
  for (std::size_t jump = 1; jump <= widths.size(); ++jump) {
    JumpFromTheRubber();
    ASSERT_EQ(Play().jumpCount, static_cast<int>(jump));
    EXPECT_NEAR(Band(Stage(1)).startWidth, widths[jump - 1], 1e-6f) << "jump " << jump;
    ASSERT_FALSE(Play().EnableGameOver) << "jump " << jump;
  }
  JumpFromTheRubber();
  EXPECT_TRUE(Play().EnableGameOver) << "the ninth jump breaks the band";
  EXPECT_EQ(Band(Stage(1)).startWidth, 0.0f);
  // The stage lets go: the character falls into the sea and the game ends.
  ASSERT_TRUE(StepUntil([&] { return Play().isGameOver; }, 600));
  ASSERT_TRUE(StepUntil([&] { return VisiblePage() == "GameOver"; }, 200));
}

TEST_F(PlayGame, OneDurabilityLevelAddsAJump) {
  StartGame();
  Game().data->SetInt("Level_Dura", 1);
  EXPECT_EQ(JumpsUntilTheRubberBreaks(12), 10);
}

TEST_F(PlayGame, FallIntoTheSeaReachesTheGameOverPageAfterOneAndAHalfSeconds) {
  StartGame();
  ASSERT_TRUE(WaitUntilJumpAllowed());
  Slide(25.0f);  // half strength: short of the next stage
  ASSERT_TRUE(StepUntil([&] { return Play().isGameOver; }, 600));
  const double over = Engine().time().scaledTime;
  const float splashX = Game().particlesWaterEffect->transform().Position().x;
  EXPECT_GT(splashX, 1.0f) << "the splash is where the character fell in";
  EXPECT_LT(splashX, 8.0f);
  ASSERT_TRUE(StepUntil(
      [&] {
        const std::string page = VisiblePage();
        EXPECT_TRUE(page == "GamePlay" || page == "GameOver") << page;
        return page == "GameOver";
      },
      200));
  EXPECT_NEAR(Engine().time().scaledTime - over, 1.5, 0.021);
  EXPECT_EQ(Text(Game().nme_GameOverScore), "0");
}

TEST_F(PlayGame, TouchingTheSeaWhileHeldDoesNotEndTheGame) {
  StartGame();
  ASSERT_FALSE(Play().EnableGameOver);
  Game().trans_Character->SetPosition({0.0f, -6.8f, 0.0f});
  Game().rb2d_Character->SetVelocity({0.0f, 0.0f});
  StepScaled(2.0);
  EXPECT_FALSE(Play().isGameOver);
  EXPECT_EQ(VisiblePage(), "GamePlay");
}

TEST_F(PlayGame, ContinuePutsTheCharacterAboveTheNextRestingStage) {
  StartGame(1, kSlideFromRestDx);
  ASSERT_TRUE(WaitUntilJumpAllowed());
  FullSlide();
  ASSERT_TRUE(StepUntil([&] { return Current() == "Stage2"; }, 300));
  ASSERT_TRUE(WaitUntilJumpAllowed());
  const float speed = engine::Time::TimeScale();
  Slide(25.0f);
  ASSERT_TRUE(StepUntil([&] { return Play().isGameOver; }, 600));
  ASSERT_TRUE(StepUntil([&] { return VisiblePage() == "Continue"; }, 200));
  EXPECT_EQ(Text(Game().nme_ContinueCountDown), "3");

  // The continue button's request, then the video's completion as the reward event reports it.
  Play().isGameContinue = true;
  Game().score->isGameContinue = true;
  Game().ads->bonusType = "Continue";
  const Vector3 stage3 = Stage(3).Position();
  ASSERT_FALSE(Rope(Stage(3)).RopeEnabled);
  Game().ads->ClaimBonus(game::AdStatus::Completed, "");
  EXPECT_EQ(Game().trans_Character->LocalPosition(), (Vector3{stage3.x, stage3.y + 4.0f, 0.0f}));
  EXPECT_EQ(VisiblePage(), "GamePlay");
  EXPECT_EQ(engine::Time::TimeScale(), speed) << "a continue keeps the speed";

  // After the start countdown the character drops into that stage: set up, not scored, not shifted.
  ASSERT_TRUE(StepUntil([&] { return Current() == "Stage3"; }, 400));
  EXPECT_EQ(Stage(3).Position(), stage3);
  EXPECT_FALSE(Play().disableReposition);
  EXPECT_EQ(Text(Game().nme_Score), "1");
  StepScaled(2.0);  // the continue offer runs out without ending the game
  EXPECT_FALSE(Play().isGameContinue);
  EXPECT_EQ(VisiblePage(), "GamePlay");
  EXPECT_FALSE(Play().isGameOver);

  // From the next arrival on, landings score and shift as usual.
  engine::Transform* next = NextAhead();
  ASSERT_NE(next, nullptr);
  Arrive(*next);
  EXPECT_EQ(Text(Game().nme_Score), "2");
  EXPECT_EQ(next->Position().x, 0.0f);
}

TEST_F(PlayGame, ContinueOfferCountsDownIntoTheGameOverPage) {
  struct Case {
    std::string what;
    int continuesUsed;
    double gameOverAfter;  // scaled seconds from the fall
    int waits;             // each timed wait may end up to a frame late
  };
  for (const Case& c : {Case{"offer runs out", 0, 4.5, 4}, Case{"continue already used", 1, 1.5, 1}}) {
    SCOPED_TRACE(c.what);
    StartGame(1, kSlideFromRestDx);
    ASSERT_TRUE(WaitUntilJumpAllowed());
    FullSlide();
    ASSERT_TRUE(StepUntil([&] { return Current() == "Stage2"; }, 300));
    Game().ads->GameContinueCtr = c.continuesUsed;
    ASSERT_TRUE(WaitUntilJumpAllowed());
    Slide(25.0f);
    ASSERT_TRUE(StepUntil([&] { return Play().isGameOver; }, 600));
    const double over = Engine().time().scaledTime;
    std::string countdown;
    ASSERT_TRUE(StepUntil(
        [&] {
          if (VisiblePage() == "Continue" && countdown.find(Text(Game().nme_ContinueCountDown)) == std::string::npos)
            countdown += Text(Game().nme_ContinueCountDown);
          return VisiblePage() == "GameOver";
        },
        400));
    EXPECT_NEAR(Engine().time().scaledTime - over, c.gameOverAfter, 0.021 * c.waits);
    EXPECT_EQ(countdown, c.continuesUsed == 0 ? "321" : "");
    EXPECT_EQ(Text(Game().nme_GameOverScore), "1");
    TearDown();
    SetUp();
  }
}

TEST_F(PlayGame, SpeedRisesPerLandingAndSettlesJustAboveTheCap) {
  StartGame();
  float expected = 1.2f;
  int rises = 0;
  for (int landing = 1; landing <= 40; ++landing) {
    engine::Transform* next = NextAhead();
    ASSERT_NE(next, nullptr) << "landing " << landing;
    EXPECT_GE(next->Position().x, 5.0f) << "landing " << landing;
    EXPECT_LE(next->Position().x, 10.0f) << "landing " << landing;
    Arrive(*next);
    if (expected < 1.5f) {
      expected += 0.01f;
      ++rises;
    }
    ASSERT_EQ(engine::Time::TimeScale(), expected) << "landing " << landing;
    EXPECT_EQ(next->Position().x, 0.0f) << "landing " << landing;
    EXPECT_EQ(Text(Game().nme_Score), std::to_string(landing));
    for (engine::Transform* s : Game().trans_SlingshotsParent->Children()) {
      EXPECT_GE(s->Position().x, -20.0f) << s->gameObject().Name() << " at landing " << landing;
      EXPECT_LE(s->Position().x, 50.0f) << s->gameObject().Name() << " at landing " << landing;
    }
  }
  EXPECT_EQ(rises, 31);
  EXPECT_NEAR(engine::Time::TimeScale(), 1.51f, 1e-3f);
}

TEST_F(PlayGame, FreshLayoutAndTheStrictRecyclingDistance) {
  StartGame();
  EXPECT_EQ(Stage(1).Position(), (Vector3{0.0f, -2.0f, 0.0f}));
  EXPECT_EQ(Stage(2).Position(), (Vector3{8.7f, -2.0f, 0.0f}));
  float previous = 8.7f;
  for (int n = 3; n <= 6; ++n) {
    const Vector3 p = Stage(n).Position();
    EXPECT_GE(p.x, previous + 5.0f) << "Stage" << n;
    EXPECT_LE(p.x, previous + 10.0f) << "Stage" << n;
    EXPECT_GE(p.y, -2.0f) << "Stage" << n;
    EXPECT_LE(p.y, 7.5f) << "Stage" << n;
    previous = p.x;
  }

  // A stage exactly the buffer behind the landed stage stays; it moves at the next landing.
  Stage(2).SetPosition({10.0f, -2.0f, 0.0f});
  Arrive(Stage(2));
  EXPECT_EQ(Stage(1).Position(), (Vector3{-10.0f, -2.0f, 0.0f}));
  EXPECT_TRUE(Rope(Stage(1)).RopeEnabled) << "left behind, still live";
  engine::Transform* next = NextAhead();
  ASSERT_NE(next, nullptr);
  const float furthest = Game().stage->lastXPosition;
  const float shift = next->Position().x;
  Arrive(*next);
  EXPECT_GE(Stage(1).Position().x, furthest + 5.0f - shift - 1e-4f);
  EXPECT_LE(Stage(1).Position().x, furthest + 10.0f - shift + 1e-4f);
  EXPECT_FALSE(Rope(Stage(1)).RopeEnabled) << "recycled stages come back resting";
}

}  // namespace

// A part the scene failed to build is a logged fault, not a crash: a stage built without its rubber
// segments still lets go on a slide and scores the landing, and the miss is said once, when the stage's
// parts are found at start-up, not again at a landing or a reset of the rubbers.
TEST_F(PlayGame, AStageBuiltWithoutItsRubberSegmentsStillPlaysAndLogsTheMissOnce) {
  engine::Log::Force(true);
  engine::Log::Capture(4096);
  Boot();
  const std::string segments = Game().nme_SlingshotRubber + "/" + Game().nme_SlingshotRubberSegments;
  const std::string path = Game().nme_SlingshotParent + "/Stage1/" + segments;
  Engine().RegisterScene(scene::kMainSceneName, [path](engine::Scene& s) {
    scene::BuildMainScene(s);
    s.FindPath(path)->SetName("lost");
  });
  Engine().LoadScene(scene::kMainSceneName);
  EXPECT_TRUE(engine::Log::Captured("Lookup failed: no " + path));
  BeginGame(kSlideFromRestDx);

  engine::Log::ClearCapture();
  ASSERT_TRUE(WaitUntilJumpAllowed());
  FullSlide();
  EXPECT_TRUE(Play().EnableGameOver) << "the slingshot let go";
  Arrive(*NextAhead());
  EXPECT_EQ(Text(Game().nme_Score), "1") << "the landing is scored";
  Game().stage->Reload();  // resets every rubber, Stage1's too
  EXPECT_FALSE(engine::Log::CapturedContaining("Lookup failed"));
  engine::Log::Capture(0);
  engine::Log::Force(false);
}
