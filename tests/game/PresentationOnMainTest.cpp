#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/device/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/core/GameSettings.h"
#include "game/persistence/GameData.h"
#include "game/play/Gameplay.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/GameAnimation.h"
#include "game/presentation/ResolutionScaler.h"
#include "game/scoring/ScoreManager.h"

namespace {

// The presentation on the real scene "Main", played through the pointer and the buttons.
class PresentationOnMain : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Start();
  }
  // secondStageDx as SetSecondStage, 0 for the fresh layout.
  void Start(float secondStageDx = 0.0f) {
    Boot();
    if (secondStageDx > 0.0f) SetSecondStage(secondStageDx);
    Game().settings->isEnableInGameTutorial = false;  // a first launch would start the tutorial
    Step(10);
  }

  engine::FramingTransposer& Framing() {
    return *Object(Game().nme_Viewrig)->GetComponent<engine::FramingTransposer>();
  }
  engine::Text& Label(const std::string& name) { return *Object(name)->GetComponent<engine::Text>(); }

  void StartPlaying() {
    ASSERT_TRUE(Click("btn_HomePlay"));
    Step(60);
  }
  // A full slide from rest: drag down and to the left past the maximum tilt, then let go.
  void FullSlide() {
    Press(270, 480);
    Move(120, 400);
    Step(5);
    Release(120, 400);
  }
  // Taps until the character jumps out of the rubber (a tap lands only while it is in the jump zone).
  bool JumpOnce() {
    const int before = Game().play->jumpCount;
    for (int tries = 0; tries < 120; ++tries) {
      Tap();
      if (Game().play->jumpCount != before) return true;
      Step(3);
    }
    return false;
  }
  engine::AudioSource& Sound(const std::string& path) {
    return *Scene().FindPath("AudioManager/Effects/" + path)->GetComponent<engine::AudioSource>();
  }
  // Plays of every source in a group under "Effects".
  int GroupPlays(const std::string& group) {
    int n = 0;
    for (engine::Transform* t : Scene().FindPath("AudioManager/Effects/" + group)->transform().Children())
      n += t->gameObject().GetComponent<engine::AudioSource>()->PlayCount();
    return n;
  }
  int SplashSounds() { return GroupPlays("WaterSplashes"); }
};

// The game's screen is the window up to a 9:16 portrait column of its full height; the cameras show
// 15.36 units across that screen, and a wider window shows more world beside it at the same size.
TEST_F(PresentationOnMain, TheCamerasFollowEveryChangeOfTheWindowAndAReloadInBetween) {
  engine::Camera& camera = *engine::Camera::Main();
  auto expectScreen = [&](int width, int height, int screenWidth) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    Engine().SetScreenSize(width, height);
    Step();
    engine::Camera& main = *engine::Camera::Main();
    engine::VirtualCamera& vcam = *Object(Game().nme_Viewrig)->GetComponent<engine::VirtualCamera>();
    const float size = 1920.0f / (static_cast<float>(screenWidth) / static_cast<float>(height)) / 250.0f;
    EXPECT_FLOAT_EQ(main.orthographicSize, size);
    EXPECT_FLOAT_EQ(vcam.lensOrthographicSize, size);
    EXPECT_NEAR(2.0f * size * static_cast<float>(screenWidth) / static_cast<float>(height), 15.36f, 1e-3f);
    EXPECT_NEAR(vcam.VisibleSize().x, 15.36f, 1e-3f);
  };
  EXPECT_FLOAT_EQ(camera.orthographicSize, 13.653333f);
  // Full screen on a 16:9 desktop, a game, a pause and HOME, which reloads the scene.
  expectScreen(1920, 1080, 608);
  ASSERT_TRUE(Click("btn_HomePlay"));
  ASSERT_TRUE(Click(Game().nme_btnPause));
  const int loads = Engine().SceneLoadCount();
  ASSERT_TRUE(Click("btn_PauseHome"));
  Step();
  ASSERT_EQ(Engine().SceneLoadCount(), loads + 1);
  // Back to the window, then narrower and taller shapes: the view keeps its width every time.
  expectScreen(540, 960, 540);
  expectScreen(400, 960, 400);
  expectScreen(1080, 2400, 1080);
  expectScreen(3440, 1440, 810);
}

TEST_F(PresentationOnMain, PlayCollapsesTheDeadZoneInOnePointTwoFiveSeconds) {
  const float authored = Framing().deadZoneHeight;
  ASSERT_GT(authored, 0.0f);
  Step(120);
  EXPECT_EQ(Framing().deadZoneHeight, authored) << "untouched on the home page";
  ASSERT_TRUE(Click("btn_HomePlay"));
  StepScaled(1.0);
  EXPECT_GT(Framing().deadZoneHeight, 0.0f);
  EXPECT_LT(Framing().deadZoneHeight, authored);
  StepScaled(0.3);
  EXPECT_EQ(Framing().deadZoneHeight, 0.0f);
}

TEST_F(PresentationOnMain, TheTapPromptBlinksBetweenItsOpacities) {
  engine::Text& prompt = Label("txt_TapToPlay");
  float low = 1.0f, high = 0.0f;
  for (int i = 0; i < 120; ++i) {
    Step();
    low = std::min(low, prompt.color.a);
    high = std::max(high, prompt.color.a);
  }
  EXPECT_LT(low, 0.13f);
  EXPECT_GE(low, 0.08f);
  EXPECT_GT(high, 0.87f);
  EXPECT_LT(high, 0.9f);
}

TEST_F(PresentationOnMain, ALandingFlashesItsCommentsOnePairAtATimeWithOneSound) {
  TearDown();
  GameFixture::SetUp();
  Start(kSlideFromRestDx);
  StartPlaying();
  const engine::AudioSource& sound = Sound("Score/Comment");
  const int soundsBefore = sound.PlayCount();
  const float dampingBefore = Framing().horizontalDamping;
  const int jumps = GroupPlays("Jumps"), wees = GroupPlays("Wees"), earned = Sound("Score/Earned").PlayCount();
  const int buzzes = engine::Haptics::PulseCount();
  FullSlide();
  EXPECT_EQ(GroupPlays("Jumps") - jumps, 1) << "a slide plays a jump variant";
  EXPECT_EQ(GroupPlays("Wees") - wees, 1) << "and a wee with it";
  ASSERT_TRUE(StepUntil([&] { return Game().score->score == 1; }, 240)) << "the full slide lands";
  EXPECT_EQ(Sound("Score/Earned").PlayCount() - earned, 1);
  EXPECT_EQ(engine::Haptics::PulseCount() - buzzes, 1) << "the landing buzzes once; the slide did not";
  EXPECT_LT(Framing().horizontalDamping, dampingBefore) << "the slide faded the follow damping out";

  // A single jump from rest always earns a combo; a touch of the frame may cost the perfect.
  const std::vector<engine::Text*> queued = Game().anime->QueuedComments();
  ASSERT_FALSE(queued.empty());
  EXPECT_EQ(queued.back(), Game().lbl_CommCombo);
  const std::vector<engine::Text*> all = {Game().lbl_CommSkipped, Game().lbl_CommPerfect, Game().lbl_CommCombo};
  std::vector<engine::Text*> shown;
  for (int f = 0; f < 60 * 5; ++f) {
    Step();
    engine::Text* visible = nullptr;
    for (engine::Text* label : all) {
      if (label->color.a > 0.0f) {
        EXPECT_EQ(visible, nullptr) << "two comments on screen at frame " << f;
        visible = label;
      }
    }
    shown.push_back(visible);
  }
  // Each flashes in its queued turn for 1.1 s of game time (at speed 1.21) and then clears.
  auto previous = shown.begin();
  for (engine::Text* label : queued) {
    const auto first = std::find(shown.begin(), shown.end(), label);
    ASSERT_NE(first, shown.end()) << label->gameObject().Name();
    EXPECT_GE(first, previous);
    previous = first;
    EXPECT_NEAR(std::count(shown.begin(), shown.end(), label) / 60.0, 1.1 / 1.21, 0.06) << label->gameObject().Name();
    EXPECT_EQ(label->GetText(), "");
  }
  EXPECT_EQ(std::count(shown.begin(), shown.end(), Game().lbl_CommSkipped), 0) << "no stage was skipped";
  EXPECT_EQ(sound.PlayCount() - soundsBefore, 1) << "one comment sound per landing";
  EXPECT_EQ(Framing().horizontalDamping, Game().resolution->damping) << "the landing faded the damping back in";
}

// The buzzes of a landing and a break go with the sound effects: the sounds switch stops them too.
TEST_F(PresentationOnMain, TheSoundsSwitchSilencesTheBuzzesWithTheSounds) {
  game::AudioManager& audio = *Game().audio;
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "sounds on" : "sounds off");
    audio.ToggleSound(on);
    const int buzzes = engine::Haptics::PulseCount();
    audio.EarnedScore();
    audio.BrokenSlingShot();
    audio.ButtonClick();
    EXPECT_EQ(engine::Haptics::PulseCount() - buzzes, on ? 2 : 0);
  }
}

// The direction marker is placed once where the finger went down; as the view moves with the character
// the guide arrow follows the finger, and the marker stays at the arrow's foot as part of the same aid.
TEST_F(PresentationOnMain, TheDirectionMarkerStaysAtTheFootOfTheGuideArrow) {
  StartPlaying();
  ASSERT_TRUE(StepUntil([&] { return Game().play->EnableJump && !Game().play->Jumped; }, 900));
  Press(270, 480);
  Move(250, 440);
  ASSERT_TRUE(StepUntil([&] { return Game().go_Direction->ActiveSelf(); }, 10));
  engine::Transform& camera = Object("Main Camera")->transform();
  for (int frame = 0; frame < 12; ++frame) {
    camera.Translate({0.05f, 0.08f, 0.0f});  // the view moves under the finger
    Step();
    ASSERT_TRUE(Game().go_Direction->ActiveSelf());
    const engine::Vector3 marker = Game().cont_Direction->Position(), guide = Game().cont_Guide->Position();
    EXPECT_NEAR(marker.x, guide.x, 1e-4f) << frame;
    EXPECT_NEAR(marker.y, guide.y, 1e-4f) << frame;
  }
}

TEST_F(PresentationOnMain, CloudSetsFormARowThatDriftsAndWrapsAround) {
  engine::Transform& clouds = *Game().trans_foreGroundCloudPar;
  ASSERT_EQ(clouds.ChildCount(), 5);
  std::vector<float> xs;
  for (engine::Transform* set : clouds.Children()) xs.push_back(set->LocalPosition().x);
  std::sort(xs.begin(), xs.end());
  // Placed once each at start-up at 0, 30, ..., 120, and drifting left since.
  EXPECT_NEAR(xs.front(), 0.0f, 0.1f);
  for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 30.0f, 1e-3);

  // Bring the row to the wrap point: the leftmost set at -50.19 crosses -50 at the next drift step.
  const float shift = -50.19f - xs.front();
  for (engine::Transform* set : clouds.Children()) {
    const engine::Vector3 p = set->LocalPosition();
    set->SetLocalPosition({p.x + shift, p.y, p.z});
  }
  Step(2);
  xs.clear();
  for (engine::Transform* set : clouds.Children()) xs.push_back(set->LocalPosition().x);
  std::sort(xs.begin(), xs.end());
  EXPECT_NEAR(xs.back(), 99.8f, 0.02f) << "-50.2 jumps to 99.8";
  for (std::size_t i = 1; i < xs.size(); ++i)
    EXPECT_NEAR(xs[i] - xs[i - 1], 30.0f, 1e-3) << "the row keeps its spacing";
}

TEST_F(PresentationOnMain, APassiveBoostCountsDownAcrossALaunchAndEnds) {
  const int now = Game().settings->CurrentTime();
  Game().data->SetInt("AdisCharUpg", 1);
  Game().data->SetInt("AdCharUpgTime", now - 1735);
  Engine().LoadScene("Main");  // the next launch, on the saved record
  const double started = Engine().time().scaledTime;
  EXPECT_EQ(Text(Game().nme_GamePlayPassiveCountDown), "01:05") << "resumes from the time left by the clock";
  Game().settings->isEnableInGameTutorial = false;
  StartPlaying();
  EXPECT_TRUE(Visible(Game().nme_GamePlayPassive));
  StepScaled(started + 64.5 - Engine().time().scaledTime);
  EXPECT_EQ(Text(Game().nme_GamePlayPassiveCountDown), "00:01");
  EXPECT_EQ(Saved("AdisCharUpg"), 1);
  StepScaled(1.0);
  EXPECT_EQ(Saved("AdisCharUpg"), 0);
  EXPECT_EQ(Saved("AdCharUpgTime"), now - 1735);
  EXPECT_FALSE(Visible(Game().nme_GamePlayPassive));
  EXPECT_EQ(Text(Game().nme_GamePlayPassiveCountDown), "00:01");
}

struct WearStep {
  int level;
  float width;
};

// Level_Dura 0 and 1: the look after each straight jump (jump k + 1 is made with jump count k).
class PresentationOnMainWear : public PresentationOnMain, public ::testing::WithParamInterface<int> {};

TEST_P(PresentationOnMainWear, StraightJumpsWearTheRubberUntilItBreaksAndTheFallSplashesOnce) {
  const int dura = GetParam();
  const std::vector<WearStep> table =
      dura == 0
          ? std::vector<WearStep>{{0, 0.2f},   {0, 0.2f},  {1, 0.19f},  {1, 0.165f}, {2, 0.14f},
                                  {3, 0.115f}, {3, 0.09f}, {4, 0.065f}, {4, 0.0f}}
          : std::vector<WearStep>{{0, 0.2f},       {0, 0.2f},       {1, 0.1955556f}, {1, 0.1733333f}, {2, 0.1511111f},
                                  {2, 0.1288889f}, {3, 0.1066667f}, {3, 0.0844444f}, {4, 0.0622222f}, {4, 0.0f}};
  Game().data->SetInt("Level_Dura", dura);
  Game().settings->isEnableInGameTutorial = false;
  ASSERT_EQ(Game().settings->maxJumps, 8.0f + static_cast<float>(dura));
  StartPlaying();
  engine::Transform* rubber = Game().currentStage->Find(Game().nme_SlingshotRubber);
  auto& line = *rubber->Find(Game().nme_SlingshotRubberSegments)->gameObject().GetComponent<engine::LineRenderer>();
  auto& left = *rubber->Find(Game().nme_SlingshotRubberLeft)->gameObject().GetComponent<engine::SpriteRenderer>();
  const int buzzes = engine::Haptics::PulseCount();
  for (std::size_t k = 0; k < table.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "jump " << k + 1);
    ASSERT_TRUE(JumpOnce());
    EXPECT_EQ(left.sprite->Path(),
              "Images/GameObjects/Slingshot/Rubber/img_slingshotRubberLeft" + std::to_string(table[k].level));
    EXPECT_NEAR(line.startWidth, table[k].width, 1e-6);
    const bool last = k + 1 == table.size();
    EXPECT_EQ(Sound("Slingshot/Broken").PlayCount(), last ? 1 : 0);
    EXPECT_EQ(engine::Haptics::PulseCount() - buzzes, last ? 1 : 0) << "only the break buzzes";
    EXPECT_EQ(Game().play->EnableGameOver, last);
  }
  // The broken slingshot lets go: the character falls into the sea with one splash.
  ASSERT_TRUE(StepUntil([&] { return SplashSounds() > 0; }, 240));
  EXPECT_NEAR(Game().particlesWaterEffect->transform().Position().x, Game().trans_Character->Position().x, 0.5f);
  EXPECT_TRUE(Game().particlesWaterEffect->IsPlaying());
  ASSERT_TRUE(StepUntil([&] { return VisiblePage() == "GameOver"; }, 240));
  EXPECT_EQ(SplashSounds(), 1);
}

INSTANTIATE_TEST_SUITE_P(PresentationDura, PresentationOnMainWear, ::testing::Values(0, 1));

}  // namespace
