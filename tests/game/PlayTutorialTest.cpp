#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "app/WidgetDump.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/GameSettings.h"
#include "game/play/Gameplay.h"
#include "game/scoring/ScoreManager.h"
#include "scene/SlingshotFraming.h"

namespace {

// The in-game tutorial of a first launch, played through the pointer on the real scene.
class PlayTutorial : public testing_support::GameFixture {
 protected:
  static constexpr float kX = 270.0f;
  static constexpr float kY = 600.0f;

  int StepNumber() { return static_cast<int>(Game().settings->gameTutorialStage); }
  std::string Panels() {
    return std::string{Visible("inst_Step1") ? '1' : '-', Visible("inst_Step2") ? '2' : '-',
                       Visible("inst_Step3") ? '3' : '-'};
  }
  bool Paused() { return engine::Time::TimeScale() == 0.0f; }
  // The finger moved back along a line tilted this many degrees from straight down, towards the left.
  void DragTo(float tiltDegrees, float x = kX, float y = kY) {
    const float r = tiltDegrees * 0.017453292f;
    Move(x - 250.0f * std::sin(r), y - 250.0f * std::cos(r));
  }
  bool PauseMarkShown() {
    engine::GameObject* mark = Object("TutorialPauseMark");
    auto* renderer = mark ? mark->GetComponent<engine::SpriteRenderer>() : nullptr;
    return renderer && renderer->Enabled();
  }

  using Rect = app::WidgetDump::Rect;
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }
  static Rect OnScreen(const scene::Box& box) {
    const engine::Camera* camera = engine::Camera::Main();
    const engine::Vector3 lo = camera->WorldToScreenPoint({box.left, box.bottom, 0.0f});
    const engine::Vector3 hi = camera->WorldToScreenPoint({box.right, box.top, 0.0f});
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  // At a pause of the lesson: the pause sign shows, and the panel shown (its opaque card, its picture
  // and its words) covers neither the character, the sign, nor the slingshot in play or the next one.
  void ExpectPanelClearOfThePlay(const std::string& when) {
    SCOPED_TRACE(when);
    Step();  // a paused frame: the sign and the camera settle where this pause shows them
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(PauseMarkShown());
    std::vector<Rect> panel;
    for (const app::WidgetDump::Widget& w : app::WidgetDump::Collect(Engine())) {
      if (w.path.find("/inst_Step") == std::string::npos) continue;
      panel.push_back(w.rect);
      panel.push_back(w.drawn);
    }
    ASSERT_FALSE(panel.empty()) << "no panel on screen";
    engine::GameObject* card = Object(Panels() == "1--"   ? "inst_Step1"
                                      : Panels() == "-2-" ? "inst_Step2"
                                                          : "inst_Step3");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetComponent<engine::Image>()->color.a, 1.0f) << "the card hides what is behind it";

    const engine::Vector3 c = Game().trans_Character->Position();
    const float r = Game().trans_Character->gameObject().GetComponent<engine::CircleCollider2D>()->Radius();
    const engine::Vector3 m = Object("TutorialPauseMark")->transform().Position();
    const scene::PlayedPair pair = scene::FindPlayedPair(Game());
    ASSERT_TRUE(pair.current && pair.next);
    const std::pair<const char*, scene::Box> play[] = {
        {"character", {c.x - r, c.y - r, c.x + r, c.y + r}},
        {"pause sign", {m.x - 0.4f, m.y - 0.4f, m.x + 0.4f, m.y + 0.4f}},
        {"slingshot played from", scene::SlingshotBox(*pair.current)},
        {"next slingshot", scene::SlingshotBox(*pair.next)},
    };
    for (const auto& [what, box] : play)
      for (const Rect& part : panel) EXPECT_FALSE(Overlap(OnScreen(box), part)) << "the panel covers the " << what;
  }
};

TEST_F(PlayTutorial, SevenStepsDrivenByTheFinger) {
  Boot();
  Step();
  ASSERT_TRUE(Game().settings->isEnableInGameTutorial) << "a first launch runs the tutorial";
  ASSERT_TRUE(Click("btn_HomePlay"));
  EXPECT_EQ(StepNumber(), 1);
  EXPECT_EQ(Panels(), "1--");
  EXPECT_TRUE(Paused());

  // Step 1: the finger resumes the game; lifting it pauses again.
  Press(kX, kY);
  EXPECT_EQ(Panels(), "---");
  EXPECT_FALSE(Paused());
  Release(kX, kY);
  EXPECT_EQ(Panels(), "1--");
  EXPECT_TRUE(Paused());
  // Held down, the rise out of the rubber pauses on panel 2.
  Press(kX, kY);
  DragTo(30.0f);  // any drag is a straight jump in the first steps
  ASSERT_TRUE(StepUntil([&] { return StepNumber() == 2; }, 600)) << "the character never rose faster than 6.5";
  EXPECT_EQ(Panels(), "-2-");
  EXPECT_TRUE(Paused());

  // Step 2: the release jumps straight up and the game goes on.
  Release(kX - 100.0f, kY - 200.0f);
  EXPECT_EQ(Game().play->jumpCount, 1);
  EXPECT_FALSE(Game().play->moved);
  EXPECT_EQ(StepNumber(), 3);
  EXPECT_EQ(Panels(), "---");
  EXPECT_FALSE(Paused());

  // Step 3 lasts until the fall; step 4 waits, paused, for the full tilt with the finger down.
  ASSERT_TRUE(StepUntil([&] { return StepNumber() == 4; }, 300));
  EXPECT_EQ(Panels(), "--3");
  EXPECT_TRUE(Paused());
  const int fullTilt = static_cast<int>(-Game().settings->arrowAngleScope.at("max"));
  const engine::Transform* words = Object("inst_Step3")->transform().Find("txt_Instruction");
  ASSERT_NE(words, nullptr);
  EXPECT_NE(words->gameObject().GetComponent<engine::Text>()->GetText().find(std::to_string(fullTilt) + " degrees"),
            std::string::npos)
      << "the words name the tilt the lesson counts";
  Press(kX, kY);
  EXPECT_TRUE(Visible(Game().nme_GamePlayGuideTutorial));
  DragTo(30.0f);
  EXPECT_EQ(StepNumber(), 4);
  EXPECT_TRUE(Paused());
  DragTo(60.0f);
  EXPECT_EQ(StepNumber(), 5);
  EXPECT_EQ(Panels(), "---");
  EXPECT_FALSE(Paused());

  // Step 5: losing the tilt goes back to step 4; holding it through a fast rise pauses on panel 2.
  DragTo(20.0f);
  EXPECT_EQ(StepNumber(), 4);
  EXPECT_TRUE(Paused());
  DragTo(60.0f);
  EXPECT_EQ(StepNumber(), 5);
  ASSERT_TRUE(StepUntil([&] { return StepNumber() == 6; }, 900)) << "the character never rose faster than 6.5";
  EXPECT_EQ(Panels(), "-2-");
  EXPECT_TRUE(Paused());

  // Step 6: the release slides at full strength whatever the drag.
  Release(kX, kY - 250.0f);
  EXPECT_TRUE(Game().play->moved);
  EXPECT_EQ(Game().play->jumpCount, 2);
  EXPECT_EQ(StepNumber(), 7);
  EXPECT_EQ(Panels(), "---");
  EXPECT_FALSE(Paused());

  // Step 7: releases do nothing until the first point.
  Tap(kX, kY);
  EXPECT_EQ(Game().play->jumpCount, 2);
  EXPECT_EQ(StepNumber(), 7);
}

// The lesson followed to the letter from a first launch, whatever the moment Play is pressed: hold, let
// go at the pause of step 2, at the pause of step 4 press and lean the arrow into the counted tilt and
// hold, let go at the pause of step 6. The slide lands in the second stage and ends the tutorial. At each
// pause the panel leaves the character and both slingshots in sight.
class PlayTutorialFollowed : public PlayTutorial {
 protected:
  void FollowTheLesson(int seed, int width, int height) {
    BootWindow(width, height, static_cast<std::uint32_t>(seed));
    const float x = 0.5f * static_cast<float>(width), y = 0.62f * static_cast<float>(height);
    EXPECT_EQ(Game().settings->firstCharPos, (engine::Vector3{0.0f, 2.0f, 0.0f})) << "the settings' own start";
    Step(10 + 7 * seed);  // a first-time player looks at the home page for a while
    ASSERT_TRUE(Click("btn_HomePlay"));
    ASSERT_EQ(Panels(), "1--");
    ExpectPanelClearOfThePlay("hold");
    Press(x, y);
    EXPECT_FALSE(PauseMarkShown()) << "the game runs";
    ASSERT_TRUE(StepUntil([&] { return Panels() == "-2-"; }, 600));
    ExpectPanelClearOfThePlay("let go, straight");
    Release(x, y);
    EXPECT_FALSE(PauseMarkShown()) << "the game runs";
    ASSERT_TRUE(StepUntil([&] { return Panels() == "--3"; }, 600));
    ExpectPanelClearOfThePlay("lean the arrow");
    Press(x, y);
    DragTo(49.5f, x, y);  // a guide angle of -49.5, inside the one degree the lesson counts
    ASSERT_EQ(StepNumber(), 5);
    ASSERT_TRUE(StepUntil([&] { return Panels() == "-2-"; }, 600));
    ASSERT_EQ(StepNumber(), 6);
    ExpectPanelClearOfThePlay("let go, slide");
    Release(x, y);
    ASSERT_TRUE(StepUntil([&] { return Game().score->score > 0 || Game().play->isGameOver; }, 600));
    EXPECT_EQ(Game().currentStage->gameObject().Name(), "Stage2");
    EXPECT_EQ(Game().score->score, 1);
    EXPECT_EQ(Saved("isTutorOn"), 0);
    EXPECT_FALSE(Game().settings->isEnableInGameTutorial);
    // The new rubber keeps the character: the game goes on.
    StepSeconds(5.0);
    EXPECT_FALSE(Game().play->isGameOver);
    EXPECT_EQ(Game().currentStage->gameObject().Name(), "Stage2");
  }
};

class PlayTutorialLesson : public PlayTutorialFollowed, public ::testing::WithParamInterface<int> {};

TEST_P(PlayTutorialLesson, FollowedByItsPanelsTheSlideLandsInTheSecondStage) { FollowTheLesson(GetParam(), 540, 960); }

INSTANTIATE_TEST_SUITE_P(Seeds, PlayTutorialLesson, ::testing::Range(1, 21));

// The same on other window shapes: a wide desktop window, a tall phone and a squarer tablet.
struct WindowShape {
  int width;
  int height;
};
class PlayTutorialShapes : public PlayTutorialFollowed, public ::testing::WithParamInterface<WindowShape> {};

TEST_P(PlayTutorialShapes, FollowedByItsPanelsTheSlideLandsInTheSecondStage) {
  FollowTheLesson(3, GetParam().width, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Windows, PlayTutorialShapes,
                         ::testing::Values(WindowShape{1920, 1080}, WindowShape{1024, 768}, WindowShape{768, 1024},
                                           WindowShape{540, 1170}, WindowShape{1170, 540}));

}  // namespace
