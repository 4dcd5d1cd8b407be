#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReachSearch.h"
#include "app/RunStats.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "game/play/Gameplay.h"
#include "game/scoring/ScoreManager.h"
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

}  // namespace
