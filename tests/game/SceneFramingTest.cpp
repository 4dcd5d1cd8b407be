#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "ReachSearch.h"
#include "app/RunStats.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "game/play/Gameplay.h"
#include "game/scoring/ScoreManager.h"
#include "scene/CameraFocus.h"
#include "scene/SlingshotFraming.h"

namespace {

using testing_support::PlayLayout;

// The follow camera on the real scene: the slingshot played from and the next one stay whole on screen
// above the banner strip through pumps and flights, the character never leaves the view, and a landing
// brings the next pair in quickly.
class SceneFraming : public testing_support::ReachSearch {
 protected:
  static constexpr int kSettleFrames = 180;

  bool Framed() {
    const scene::PlayedPair pair = scene::FindPlayedPair(Game());
    const scene::View view = scene::CameraView(Engine());
    return pair.current && pair.next && view.aboveBanner.Contains(scene::SlingshotBox(*pair.current)) &&
           view.aboveBanner.Contains(scene::SlingshotBox(*pair.next));
  }
  bool CharacterShown() {
    const scene::View view = scene::CameraView(Engine());
    const engine::Vector3 p = CharacterPosition();
    const float r = Game().trans_Character->gameObject().GetComponent<engine::CircleCollider2D>()->Radius();
    return view.all.Contains({p.x - r, p.y - r, p.x + r, p.y + r});
  }
  // Steps `frames` frames, counting those that miss either.
  void Watch(int frames, int& unframed, int& lost) {
    for (int f = 0; f < frames; ++f) {
      Step();
      unframed += Framed() ? 0 : 1;
      lost += CharacterShown() ? 0 : 1;
      highest_ = std::max(highest_, HeightInStage());
    }
  }
  float highest_ = -99.0f;
};

struct Pumping {
  float dx;
  float dy;
  int pumps;    // released at the top of the throw: three go higher than any stage needs
  bool framed;  // whether both slingshots and the throw's top fit on the screen at all
};

class SceneFramingPumps : public SceneFraming, public ::testing::WithParamInterface<Pumping> {};

TEST_P(SceneFramingPumps, PumpsKeepBothSlingshotsFramedAndNeverLoseTheCharacter) {
  const Pumping p = GetParam();
  ASSERT_TRUE(StartGame({p.dy >= 0.0f ? -2.0f : -2.0f - p.dy, p.dx, p.dy}));
  Step(kSettleFrames);
  ASSERT_TRUE(Framed()) << "at rest";
  int unframed = 0, lost = 0;
  for (int pump = 0; pump < p.pumps; ++pump) {
    PressForSlide();
    if (pump > 0) {
      ASSERT_TRUE(StepToTopOfThrow());
    }
    ASSERT_TRUE(CanAct());
    Release(kPressX, kPressY);
    Watch(1, unframed, lost);
  }
  Watch(4 * 60, unframed, lost);  // up, down and settling
  EXPECT_GT(highest_, 2.0f + 4.0f * static_cast<float>(p.pumps - 1)) << "the pumps threw it high";
  if (p.framed) {
    EXPECT_EQ(unframed, 0);
  }
  EXPECT_EQ(lost, 0);
}

// A stage far below is in reach without pumps; two pumps over it throw the character higher than the
// screen shows together with both slingshots, and then the character is the one kept in view.
INSTANTIATE_TEST_SUITE_P(Heights, SceneFramingPumps,
                         ::testing::Values(Pumping{10.0f, 9.5f, 3, true}, Pumping{10.0f, 0.0f, 3, true},
                                           Pumping{5.0f, 9.5f, 3, true}, Pumping{10.0f, -9.5f, 1, true},
                                           Pumping{10.0f, -9.5f, 3, false}),
                         [](const auto& info) {
                           return "dx" + std::to_string(static_cast<int>(info.param.dx)) + "_dy" +
                                  (info.param.dy < 0 ? "m" : "p") +
                                  std::to_string(static_cast<int>(std::abs(info.param.dy) * 10)) + "_pumps" +
                                  std::to_string(info.param.pumps);
                         });

// A slide found by the reach search, played: the pair it leaves from stays framed until it lands, and the
// next pair is framed within a fifth of a second of the landing.
TEST_F(SceneFraming, AFlightKeepsItsPairFramedAndALandingFramesTheNextPairAtOnce) {
  const PlayLayout layout{-2.0f, 10.0f, 0.0f};
  ASSERT_TRUE(StartGame(layout));
  Step(kSettleFrames);
  ASSERT_TRUE(PumpAndHold(1));
  const std::vector<State> states = ReleaseStates(1);
  std::vector<engine::Transform*> stages{&Object("Stage2")->transform()};
  Window best;
  for (std::size_t f = 0; f < states.size(); ++f) {
    if (!states[f].canAct) continue;
    const Window w = WindowFrom(states[f], static_cast<int>(f), 0, stages);
    if (w.Width() > best.Width()) best = w;
  }
  ASSERT_GT(best.Width(), 0.05f);

  ASSERT_TRUE(StartGame(layout));
  Step(kSettleFrames);
  ASSERT_TRUE(SlideFrom(1, best.frame, best.Middle()));
  int unframed = 0, lost = 0;
  for (int f = 0; f < 300 && Score() == 0 && !Game().play->isGameOver; ++f) {
    Step();
    if (Score() > 0) break;  // landed: the next pair's turn
    unframed += Framed() ? 0 : 1;
    lost += CharacterShown() ? 0 : 1;
  }
  ASSERT_EQ(Score(), 1);
  EXPECT_EQ(unframed, 0) << "frames of the flight without its pair";
  EXPECT_EQ(lost, 0);
  int wait = 0;
  while (!Framed() && wait < 60) {
    Step();
    ++wait;
  }
  EXPECT_LE(wait, 12) << "frames after the landing before the next pair was framed";
  unframed = lost = 0;
  Watch(3 * 60, unframed, lost);
  EXPECT_EQ(unframed, 0);
  EXPECT_EQ(lost, 0);
}

// The run figures count the frames of a game in play, and of them those the view frames: a view that
// leaves the next slingshot out, or lets the banner strip cover the one played from, does not count.
TEST_F(SceneFraming, TheRunFiguresCountOnlyFramesShowingBothSlingshotsAboveTheBanner) {
  ASSERT_TRUE(StartGame());
  Step(kSettleFrames);
  app::RunStats stats;
  for (int f = 0; f < 60; ++f) {
    Step();
    stats.Observe(Engine());
  }
  EXPECT_EQ(stats.playFrames, 60);
  EXPECT_EQ(stats.framedFrames, 60);

  // The camera held still while the view is moved: across so the next one is half out, then up so the
  // banner strip covers the foot of the one played from.
  Object(Game().nme_Viewrig)->GetComponent<engine::VirtualCamera>()->SetEnabled(false);
  engine::Transform& eye = engine::Camera::Main()->transform();
  const scene::PlayedPair pair = scene::FindPlayedPair(Game());
  const scene::Box current = scene::SlingshotBox(*pair.current);
  const scene::Box next = scene::SlingshotBox(*pair.next);
  const scene::View view = scene::CameraView(Engine());
  ASSERT_LT(view.all.bottom, current.bottom);
  for (const engine::Vector3 move : {engine::Vector3{next.right - view.all.right - 1.0f, 0.0f, 0.0f},
                                     engine::Vector3{0.0f, current.bottom - view.all.bottom - 0.1f, 0.0f}}) {
    eye.Translate(move);
    Step();
    stats.Observe(Engine());
    eye.Translate(-move);
  }
  EXPECT_EQ(stats.playFrames, 62);
  EXPECT_EQ(stats.framedFrames, 60);
}

// What the follow camera wants for a character put where a rule decides, on the real scene's first pair:
// each rule read as an edge of the view it gives, from the view's size, the pair's box and the tunables.
class CameraFocusWanted : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Boot();
    Step(30);
    focus_ = Scene().FindObjectOfType<scene::CameraFocus>();
    ASSERT_NE(focus_, nullptr);
    pair_ = scene::FindPlayedPair(Game());
    ASSERT_NE(pair_.current, nullptr);
    ASSERT_NE(pair_.next, nullptr);
    const scene::Box a = scene::SlingshotBox(*pair_.current), b = scene::SlingshotBox(*pair_.next);
    both_ = {std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right),
             std::max(a.top, b.top)};
    const scene::View view = scene::CameraView(Engine());
    halfWidth_ = 0.5f * (view.all.right - view.all.left);
    halfHeight_ = 0.5f * (view.all.top - view.all.bottom);
    banner_ = view.aboveBanner.bottom - view.all.bottom;
    radius_ = Game().trans_Character->gameObject().GetComponent<engine::CircleCollider2D>()->Radius();
    gravity_ = -engine::PhysicsWorld::Current()->Gravity().y * Game().rb2d_Character->GravityScale();
  }
  // Where the camera wants to be with the character at (x, y) going up at `vy`.
  engine::Vector3 WantedFor(float x, float y, float vy = 0.0f) {
    Game().trans_Character->SetPosition({x, y, 0.0f});
    Game().rb2d_Character->SetVelocity({0.0f, vy});
    return focus_->Wanted(pair_);
  }
  float Middle() const { return 0.5f * (both_.left + both_.right); }
  // The edges of the view centred at `wanted`.
  float Top(const engine::Vector3& wanted) const { return wanted.y + halfHeight_; }
  float AboveBanner(const engine::Vector3& wanted) const { return wanted.y - halfHeight_ + banner_; }

  scene::CameraFocus* focus_ = nullptr;
  scene::PlayedPair pair_;
  scene::Box both_;
  float halfWidth_ = 0.0f, halfHeight_ = 0.0f, banner_ = 0.0f, radius_ = 0.0f, gravity_ = 0.0f;
};

TEST_F(CameraFocusWanted, AtRestBetweenThePairTheViewLooksUpFromTheCharacterHalfwayAcross) {
  const float y = 0.5f * (both_.bottom + both_.top);
  const engine::Vector3 wanted = WantedFor(both_.left + 0.5f, y);
  EXPECT_NEAR(wanted.x, Middle(), 1e-4f);
  EXPECT_NEAR(wanted.y, y + focus_->lookUp, 1e-4f);
}

// Below the pair, the view stops a margin above the pair's top; further below, the character's margin
// under it wins and the view goes down with it.
TEST_F(CameraFocusWanted, BelowThePairTheViewKeepsAMarginAboveItUntilTheCharacterNeedsTheRoom) {
  const float m = focus_->margin;
  // Lowest point the character can be at while the pair's top margin still holds.
  const float lowest = both_.top + m - 2.0f * halfHeight_ + banner_ + radius_ + m;
  const float highest = both_.top + m - halfHeight_ - focus_->lookUp;  // where the look-up stops working
  ASSERT_LT(lowest + 1.0f, highest - 1.0f) << "the screen is too short for the case";
  for (const float y : {lowest + 0.01f, 0.5f * (lowest + highest), highest - 0.01f}) {
    SCOPED_TRACE(y);
    EXPECT_NEAR(Top(WantedFor(Middle(), y)), both_.top + m, 1e-3f);
  }
  for (const float below : {0.5f, 4.0f}) {
    SCOPED_TRACE(below);
    const float y = lowest - below;
    EXPECT_NEAR(AboveBanner(WantedFor(Middle(), y)), y - radius_ - m, 1e-3f);
  }
}

// On the way up the view is already where the throw's speed says the character will top out; falling,
// it is not.
TEST_F(CameraFocusWanted, RisingTheViewTopsTheApexTheSpeedPredicts) {
  const float y = both_.bottom + 1.0f;
  const float restTop = Top(WantedFor(Middle(), y));
  for (const float rise : {2.0f, 5.0f}) {  // above the view at rest
    SCOPED_TRACE(rise);
    const float apex = restTop + rise;
    const float vy = std::sqrt(2.0f * gravity_ * (apex - y));
    EXPECT_NEAR(Top(WantedFor(Middle(), y, vy)), apex + radius_ + focus_->margin, 2e-3f);
    EXPECT_LT(AboveBanner(WantedFor(Middle(), y, vy)), y - radius_) << "the character stays in view";
    EXPECT_NEAR(Top(WantedFor(Middle(), y, -vy)), restTop, 1e-4f) << "falling as fast: no apex ahead";
  }
}

// Across, the character stays a margin inside the edge whatever it costs the pair's middle.
TEST_F(CameraFocusWanted, FarToOneSideTheCharacterKeepsAMarginInsideTheEdge) {
  const float reach = halfWidth_ - focus_->margin - radius_;
  const float y = 0.5f * (both_.bottom + both_.top);
  EXPECT_NEAR(WantedFor(Middle() + reach + 3.0f, y).x, Middle() + 3.0f, 1e-3f);
  EXPECT_NEAR(WantedFor(Middle() - reach - 3.0f, y).x, Middle() - 3.0f, 1e-3f);
}

}  // namespace
