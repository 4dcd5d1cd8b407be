#include "app/Bot.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/AdNetworks.h"
#include "engine/ads/AdOverlay.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/ButtonNames.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/core/PageNames.h"
#include "game/play/GO_StageDetector.h"
#include "game/play/Gameplay.h"
#include "game/scoring/ScoreManager.h"

namespace app {

using game::ButtonNames;
using game::PageNames;

namespace {

constexpr float kDragRadius = 220.0f;  // pixels between the press and the finger on a slide
constexpr float kStepSeconds = 0.02f;  // a release pushes for one fixed step
// Where the bot means to come down: the middle of the next stage's arrival area, just above it (or,
// without one, this high above the stage). The area is wide and tall, so a throw through its middle
// forgives a slip either way.
constexpr float kAimAboveArea = 0.2f;
constexpr float kAimAboveStage = 1.2f;
// The flight tops out this far above the aim, to come down into the band rather than across its edge.
constexpr float kClearance = 0.5f;
// A flight is judged this long after the release, once the rubber has let go.
constexpr double kJudgeAfter = 0.2;
constexpr int kMaxPumps = 5;
// A release acts in the next frame; let go when the character would be out of the band by then.
constexpr float kLookAheadFrames = 2.5f;
// A sure throw reaches with this much room to spare: topping out this much higher than it must, and at
// no more than this strength, so that a late or strong hand still comes down in the stage.
constexpr float kSpareHeight = 0.3f;
constexpr float kSpareStrength = 0.95f;
// A bounce whose surest throw moves the landing this many times more per slip than a throw at the hand's
// full stretch is let go by, for a calmer one.
constexpr float kCalmerBounce = 1.3f;
// A straight jump from rest is spent on a lower throw on its way down when that throw moves the landing
// at most this share as much per slip as the throw from rest.
constexpr float kSurerAfterTap = 0.85f;
// Seconds without the character in a band, and no game over, after which the game is given up.
constexpr double kGiveUpAfter = 15.0;
// The tutorial asks for the full tilt: any touch angle up to 41 degrees; the hand aims well inside.
constexpr float kTutorialTouchAngle = 32.0f;

engine::InputSystem& Input(engine::Engine& engine) { return *engine.GetSubsystem<engine::InputSystem>(); }

bool Visible(const engine::GameObject* go) { return go && go->ActiveInHierarchy(); }

// A button a person could press now: shown and not dimmed.
bool Pressable(engine::Engine& engine, const std::string& name) {
  engine::GameObject* go = engine.scene().Find(name);
  if (!go) return false;
  const auto* button = go->GetComponent<engine::Button>();
  return button && button->interactable;
}

std::string Label(engine::Engine& engine, const std::string& name) {
  engine::GameObject* go = engine.scene().Find(name);
  const auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
  return text ? text->GetText() : "";
}

// The button that leads from a page of records or settings back home.
const char* BackButton(const std::string& page) {
  if (page == PageNames::Statistics) return ButtonNames::StatisticsBack;
  if (page == PageNames::Settings) return ButtonNames::SettingsBack;
  return ButtonNames::UpgradesBack;
}

}  // namespace

Bot::Bot(std::uint32_t seed, bool novice) : random_(seed) {
  if (novice) novice_.emplace(random_);
}

float Bot::Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

float Bot::Normal(float sd) { return std::normal_distribution<float>(0.0f, sd)(random_); }

void Bot::Act(engine::Engine& engine) {
  if (HandleAdvert(engine)) return;
  const std::string page = page_.Name(engine);
  if (page != lastPage_) {
    // Give each page a moment, as a person would.
    waitFrames_ = 15 + static_cast<int>(random_() % 20);
    lastPage_ = page;
    if (page != PageNames::GamePlay && pressed_) {
      Input(engine).PointerUp(pointer_);
      pressed_ = false;
    }
  }
  auto* game = game_.Get(engine);
  if (game && game->score && page == PageNames::GamePlay) CountLandings(*game);
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  if (page == PageNames::GamePlay) {
    if (game && game->play && game->rb2d_Character && game->settings) Play(engine, *game);
  } else {
    // Only time in play counts towards giving a game up.
    lastInBand_ = engine.time().scaledTime;
    OnMenus(engine, page);
  }
}

// A full-screen advert takes the pointer: close it once it offers to close, otherwise watch it. The
// networks say whether one shows (its widgets are active exactly then), sparing a search by name.
bool Bot::HandleAdvert(engine::Engine& engine) {
  engine::ads::AdNetworks* ads = engine::ads::AdNetworks::CurrentOrNull();
  if (!ads || !ads->Overlay().Showing()) return false;
  lastInBand_ = engine.time().scaledTime;
  if (pressed_) {
    Input(engine).PointerUp(pointer_);
    pressed_ = false;
  }
  if (waitFrames_ > 0) {
    --waitFrames_;
    return true;
  }
  if (Label(engine, engine::ads::AdOverlay::kCloseLabelName) == "Close") {
    Input(engine).Click(engine::ads::AdOverlay::kCloseButtonName);
    waitFrames_ = 20;
  }
  return true;
}

void Bot::OnMenus(engine::Engine& engine, const std::string& page) {
  auto* game = game_.Get(engine);
  if (page == PageNames::Home) {
    Input(engine).Click(ButtonNames::HomePlay);
  } else if (page == PageNames::GameOver) {
    if (game) ReportGameOver(*game);
    Input(engine).Click(ButtonNames::GameOverRestart);
    reported_ = false;
    watchedVideo_ = false;
    landingsThisGame_ = 0;
    pumps_ = 0;
  } else if (page == PageNames::Continue) {
    // Now and then watch the video to go on; otherwise let the offer run out.
    if (!watchedVideo_ && Pressable(engine, ButtonNames::ContinueVideo) && Uniform(0.0f, 1.0f) < 0.3f)
      Input(engine).Click(ButtonNames::ContinueVideo);
    watchedVideo_ = true;
  } else if (page == PageNames::Pause) {
    if (abandon_ && game) ReportGameOver(*game);
    Input(engine).Click(abandon_ ? ButtonNames::PauseHome : ButtonNames::PauseResume);
    if (abandon_) {
      abandon_ = false;
      reported_ = false;
      watchedVideo_ = false;
      landingsThisGame_ = 0;
      pumps_ = 0;
    }
  } else if (page == PageNames::Statistics || page == PageNames::Settings || page == PageNames::Upgrades) {
    Input(engine).Click(BackButton(page));
  }
  waitFrames_ = 30;
}

void Bot::CountLandings(game::GameAssets& game) {
  const int score = game.score->score;
  if (score > lastScore_) {
    ++landingsThisGame_;
    ++landings_;
    pumps_ = 0;
  }
  lastScore_ = score;
}

void Bot::ReportGameOver(game::GameAssets& game) {
  if (reported_ || !game.score) return;
  reported_ = true;
  ++gamesEnded_;
  if (!onGameEnded) return;
  const game::ScoreManager& s = *game.score;
  onGameEnded("game " + std::to_string(gamesEnded_) + ": score " + std::to_string(s.score) + ", landings " +
              std::to_string(landingsThisGame_) + ", skips " + std::to_string(s.TotalSkipped) + ", perfects " +
              std::to_string(s.TotalPerfect) + ", combos " + std::to_string(s.TotalCombo) + ", coins earned " +
              std::to_string(s.TotalPointsEarned));
}

void Bot::Press(engine::Engine& engine, engine::Vector2 at) {
  Input(engine).PointerDown(at);
  pressAt_ = at;
  pointer_ = at;
  pressed_ = true;
  holdFrames_ = 0;
}

// The guide leans by -50 degrees times the strength; its angle is that of the finger back to the press.
void Bot::DragToStrength(engine::Engine& engine, float strength) {
  const float touchAngle = (90.0f - 50.0f * std::clamp(strength, 0.0f, 1.0f)) * engine::Mathf::Deg2Rad;
  pointer_ = {pressAt_.x - kDragRadius * std::cos(touchAngle), pressAt_.y - kDragRadius * std::sin(touchAngle)};
  Input(engine).PointerMove(pointer_);
}

void Bot::Release(engine::Engine& engine, game::GameAssets& game, float strength, std::optional<float> pushedAtVy) {
  if (strength > 0.0f) {
    DragToStrength(engine, strength);
  } else {
    // A tap: back over the press, within the touch buffer.
    pointer_ = {pressAt_.x + Uniform(-6.0f, 6.0f), pressAt_.y + Uniform(-6.0f, 6.0f)};
    Input(engine).PointerMove(pointer_);
  }
  Input(engine).PointerUp(pointer_);
  pressed_ = false;
  const engine::Vector3 p = game.trans_Character->Position();
  flight_ =
      Flight{pushedAtVy.value_or(game.rb2d_Character->Velocity().y), strength, {p.x, p.y}, engine.time().scaledTime};
}

void Bot::Play(engine::Engine& engine, game::GameAssets& game) {
  if (engine.SceneLoadCount() != lastLoad_) {
    // A rebuilt scene may carry other forces (upgrades, a boost): learn them afresh.
    lastLoad_ = engine.SceneLoadCount();
    const engine::Rigidbody2D& body = *game.rb2d_Character;
    const float mass = body.Mass();
    const float gravity = -engine::PhysicsWorld::Current()->Gravity().y * body.GravityScale();
    model_.emplace(game.settings->moveForce * kStepSeconds / mass, game.settings->jumpForce * kStepSeconds / mass,
                   gravity, kClearance, body.HorizontalDamping());
    flight_.reset();
    lastScore_ = game.score->score;
  }
  WatchFlight(engine, game);
  if (game.settings->isEnableInGameTutorial && game.settings->isGameTutorialStarted)
    FollowTutorial(engine, game);
  else if (!GiveUpIfLost(engine, game))
    novice_ ? PlayAsNovice(engine, game) : Aim(engine, game);
  previousVy_ = game.rb2d_Character->Velocity().y;
}

// Watches a release until the rubber has let go, and learns from how the character flies.
void Bot::WatchFlight(engine::Engine& engine, game::GameAssets& game) {
  if (!flight_) return;
  const double since = engine.time().scaledTime - flight_->at;
  if (since < kJudgeAfter) return;
  const engine::Vector3 p = game.trans_Character->Position();
  const engine::Vector2 moved{p.x - flight_->from.x, p.y - flight_->from.y};
  // A flight cut short (a frame in the way, a fall back into the band) teaches nothing.
  if (!game.play->EnableJump && moved.y > 0.0f)
    model_->Learn(flight_->releaseVy, flight_->strength, static_cast<float>(since), moved,
                  game.rb2d_Character->Velocity());
  flight_.reset();
}

engine::Transform* Bot::NextStage(game::GameAssets& game) const {
  if (!game.trans_SlingshotsParent) return nullptr;
  const engine::Vector3 me = game.trans_Character->Position();
  engine::Transform* next = nullptr;
  float nextX = 0.0f;
  for (engine::Transform* stage : game.trans_SlingshotsParent->Children()) {
    const float x = stage->Position().x;  // a world position walks the hierarchy: once a stage
    if (x - me.x > 2.0f && (!next || x < nextX)) {
      next = stage;
      nextX = x;
    }
  }
  return next;
}

std::optional<engine::Vector2> Bot::NextAim(game::GameAssets& game) const {
  engine::Transform* next = NextStage(game);
  if (!next) return std::nullopt;
  const engine::Vector3 me = game.trans_Character->Position();
  // Drop in through the top of the stage's arrival area, the way into its band between the arms.
  engine::Vector2 aim{next->Position().x, next->Position().y + kAimAboveStage};
  if (auto* detector = next->gameObject().GetComponentInChildren<game::GO_StageDetector>(true))
    if (auto* area = detector->gameObject().GetComponent<engine::BoxCollider2D>()) {
      const engine::Vector3 p = detector->transform().Position();
      aim = {p.x + area->Offset().x, p.y + area->Offset().y + area->Size().y * 0.5f + kAimAboveArea};
    }
  return engine::Vector2{aim.x - me.x, aim.y - me.y};
}

Bot::Zone Bot::BandZone(game::GameAssets& game) const {
  const engine::Transform* stage = game.currentStage;
  const engine::Transform* body = stage ? stage->Find(game.nme_SlingshotBody) : nullptr;
  const auto* zone = body ? body->gameObject().GetComponent<engine::BoxCollider2D>() : nullptr;
  const auto* fluid = body ? body->gameObject().GetComponent<engine::BuoyancyEffector2D>() : nullptr;
  const auto* shape = game.trans_Character->gameObject().GetComponent<engine::CircleCollider2D>();
  if (!zone || !fluid || !shape) return {};
  return {body->Position().y + zone->Offset().y + zone->Size().y * 0.5f + shape->Radius(),
          fluid->SurfaceY() + shape->Radius()};
}

bool Bot::GiveUpIfLost(engine::Engine& engine, game::GameAssets& game) {
  const game::Gameplay& play = *game.play;
  const bool canAct = play.EnableJump && !play.Jumped && engine.time().timeScale > 0.0f;
  const double now = engine.time().scaledTime;
  if (canAct || lastInBand_ > now) lastInBand_ = now;
  if (now - lastInBand_ <= kGiveUpAfter || play.isGameOver) return false;
  // The character is lost and the game does not end: a person would pause and go home.
  abandon_ = true;
  lastInBand_ = now;
  Input(engine).Click(ButtonNames::Pause);
  return true;
}

void Bot::Aim(engine::Engine& engine, game::GameAssets& game) {
  const game::Gameplay& play = *game.play;
  const bool canAct = play.EnableJump && !play.Jumped && engine.time().timeScale > 0.0f;
  const float vy = game.rb2d_Character->Velocity().y;
  if (!canAct) {
    // Out of the band: the finger has nothing to do, and the next flight through it is planned afresh.
    flightPlanned_ = false;
    if (pressed_ && !play.EnableJump) {
      Input(engine).PointerUp(pointer_);
      pressed_ = false;
    }
    return;
  }
  if (!pressed_) {
    Press(engine, {Uniform(230.0f, 320.0f), Uniform(380.0f, 460.0f)});
    aimError_ = Normal(0.05f);
    lateFrames_ = Uniform(0.0f, 1.0f) < 0.25f ? 1 : 0;
    return;
  }
  ++holdFrames_;
  const auto aim = NextAim(game);
  if (!aim) return;
  // The best moment is the top of the rubber's throw; a band at rest throws the same at any time. A fast
  // throw may carry the character out of the band before the release lands: then let go while it can.
  const bool pastTop = vy > 0.3f && vy < previousVy_;
  const bool atRest = std::abs(vy) < 0.4f && std::abs(previousVy_) < 0.4f && holdFrames_ > 30;
  const float frame = engine.time().timeScale / 60.0f;
  const Zone zone = BandZone(game);
  const bool leaving = game.trans_Character->Position().y + vy * kLookAheadFrames * frame > zone.exit;
  const float fall = game.trans_Character->Position().y - zone.fluidTop;
  const float toExit = zone.exit - zone.fluidTop;
  if (fall <= 0.0f) flightPlanned_ = false;
  if (fall > 0.0f && ThrowInFlight(engine, game, *aim, fall, toExit, leaving)) return;
  const auto strength = model_->StrengthFor(*aim, vy);
  if (strength && holdFrames_ > 1) DragToStrength(engine, *strength);
  if (!(pastTop || atRest || leaving || holdFrames_ > 600)) return;
  if (!atRest && holdFrames_ <= 600 &&
      (BetterFromRest(*aim, vy) || (fall <= 0.0f && BetterLater(*aim, vy, fall, toExit, frame))))
    return;
  if (lateFrames_ > 0 && !leaving) {
    --lateFrames_;
    return;
  }
  // A straight jump pumps the rubber while it has jumps to spare: for a lower throw, or for reach.
  const bool spare = static_cast<float>(play.jumpCount) + 2.0f < game.settings->maxJumps && pumps_ < kMaxPumps;
  if (strength && atRest && spare && BetterAfterTap(*aim, fall, toExit, frame)) {
    ++pumps_;
    Release(engine, game, 0.0f);
    return;
  }
  if (strength) {
    Release(engine, game, std::clamp(*strength + aimError_, 0.1f, 1.0f));
    return;
  }
  if (spare) {
    ++pumps_;
    Release(engine, game, 0.0f);
    return;
  }
  Release(engine, game, model_->BestEffort(*aim, vy));
}

// In free flight through the zone, the push acts a frame on, when the character has moved on. The flight
// is planned once, as it leaves the fluid: let go at its surest frame, unless a throw from rest is surer
// still. False when the plan has no throw, for the moments out of the rubber to decide.
bool Bot::ThrowInFlight(engine::Engine& engine, game::GameAssets& game, engine::Vector2 aim, float fall, float toExit,
                        bool leaving) {
  const float frame = engine.time().timeScale / 60.0f;
  const float vy = game.rb2d_Character->Velocity().y;
  const float g = model_->Gravity();
  const float pushedAtVy = vy - g * frame;
  const float rise = vy * frame - 0.5f * g * frame * frame;
  const engine::Vector2 pushedAim{aim.x, aim.y - rise};
  if (!flightPlanned_) {
    flightPlanned_ = true;
    planVy_.reset();
    calmerBounce_ = false;
    const auto surest = SurestFlight(pushedAim, pushedAtVy, fall + rise, toExit, frame);
    const auto fromRest = model_->Sensitivity({aim.x, aim.y + fall}, 0.0f);
    if (surest && (!fromRest || surest->sensitivity < *fromRest)) planVy_ = surest->vy;
    // The bounces after a landing die down: a flight far surer at full stretch of the hand than this one
    // comes with a calmer bounce.
    calmerBounce_ = planVy_ && pumps_ == 0 && surest->sensitivity > kCalmerBounce * aim.x / kSpareStrength;
  }
  if (calmerBounce_) return true;
  if (!planVy_) return false;
  const auto strength = model_->StrengthFor(pushedAim, pushedAtVy);
  if (strength && holdFrames_ > 1) DragToStrength(engine, *strength);
  // Speeds fall frame by frame: the planned frame has come once the speed is down to the plan's.
  if (!strength || leaving || pushedAtVy > *planVy_ + 0.5f * g * frame) return true;
  if (lateFrames_ > 0) {
    --lateFrames_;
    return true;
  }
  Release(engine, game, std::clamp(*strength + aimError_, 0.1f, 1.0f), pushedAtVy);
  return true;
}

// A stage in reach from rest is better thrown at from rest when the throw from rest moves the landing
// less per slip of the hand than a throw now: the stronger forces of upgrades make a throw at the top of
// a bounce fly high and far, where a slip costs the most.
bool Bot::BetterFromRest(engine::Vector2 aim, float vy) const {
  const auto fromRest = model_->Sensitivity(aim, 0.0f);
  const auto fromNow = model_->Sensitivity(aim, vy);
  return fromRest && (!fromNow || *fromRest <= *fromNow);
}

// Through the zone, each frame later in a free flight throws slower and lower, so the landing moves less
// per slip, until the throw no longer reaches. The surest release is at the last frame that still reaches
// with room to spare, so that a slow hand still throws within reach.
bool Bot::SureThrow(engine::Vector2 aim, float vy) const {
  const auto s = model_->StrengthFor({aim.x, aim.y + kSpareHeight}, vy);
  return s && *s <= kSpareStrength;
}

std::optional<Bot::Chance> Bot::SurestFlight(engine::Vector2 aim, float vy, float aboveFluid, float toExit, float frame,
                                             bool fallingOnly) const {
  const float g = model_->Gravity();
  std::optional<Chance> best;
  for (int k = 0; k < 300 && aboveFluid > 0.0f; ++k) {
    // A release acts a little later: it must find the character still in the zone.
    const bool inZone = aboveFluid + std::max(vy, 0.0f) * kLookAheadFrames * frame < toExit;
    if (inZone && (!fallingOnly || vy < 0.0f) && SureThrow(aim, vy)) {
      const float s = *model_->Sensitivity(aim, vy);
      if (!best || s < best->sensitivity) best = Chance{s, vy};
    }
    const float rise = vy * frame - 0.5f * g * frame * frame;
    aboveFluid += rise;
    aim.y -= rise;
    vy -= g * frame;
  }
  return best;
}

// At rest, a straight jump makes lower throws possible: let go on its way down, with most of its speed
// spent, and the throw flies low and short at a fuller lean. From rest, the stronger jump of upgrades
// throws high and far, where a slip costs the most. The jump wears the rubber, so it is worth it only
// for a throw clearly surer than one from rest.
bool Bot::BetterAfterTap(engine::Vector2 aim, float aboveFluid, float toExit, float frame) const {
  const auto fromRest = model_->Sensitivity(aim, 0.0f);
  if (!fromRest) return false;
  const float start = std::max(aboveFluid, 1e-3f);
  const auto later =
      SurestFlight({aim.x, aim.y - (start - aboveFluid)}, model_->VerticalBoost(), start, toExit, frame, true);
  return later && later->sensitivity < kSurerAfterTap * *fromRest;
}

// Rising out of the fluid now, the flight passes through the zone: wait for a later frame of it when
// that moves the landing less per slip than a release now.
bool Bot::BetterLater(engine::Vector2 aim, float vy, float aboveFluid, float toExit, float frame) const {
  const float start = std::max(aboveFluid, 1e-3f);
  const auto later = SurestFlight({aim.x, aim.y - (start - aboveFluid)}, vy, start, toExit, frame);
  const auto fromNow = model_->Sensitivity(aim, vy);
  return later && (!fromNow || later->sensitivity < *fromNow);
}

// The novice decides from what the screen shows; the hand here only carries it out.
void Bot::PlayAsNovice(engine::Engine& engine, game::GameAssets& game) {
  const game::Gameplay& play = *game.play;
  Novice::Sight sight;
  sight.lit = play.EnableJump && !play.Jumped && engine.time().timeScale > 0.0f;
  sight.flying = play.moved;
  sight.jumpGain = game.settings->jumpForce / game.settings->base_jumpForce;
  sight.moveGain = game.settings->moveForce / game.settings->base_moveForce;
  const engine::Vector3 p = game.trans_Character->Position();
  sight.character = {p.x, p.y};
  sight.velocity = game.rb2d_Character->Velocity();
  if (game.currentStage) {
    const engine::Vector3 band = game.currentStage->Position();
    sight.band = {band.x, band.y};
    if (engine::Transform* next = NextStage(game))
      sight.next = engine::Vector2{next->Position().x - band.x, next->Position().y - band.y};
  }
  const Novice::Finger finger = novice_->Next(sight, ++noviceFrames_);
  if (finger.down && !pressed_) {
    Press(engine, {Uniform(230.0f, 320.0f), Uniform(380.0f, 460.0f)});
  } else if (finger.down && finger.lean > 0.0f) {
    DragToStrength(engine, finger.lean);
  } else if (!finger.down && pressed_) {
    Release(engine, game, finger.lean);
  }
}

// The tutorial says what it wants through its panels: hold on, let go, lean all the way.
void Bot::FollowTutorial(engine::Engine& engine, game::GameAssets& game) {
  if (Visible(game.go_InstStep2)) {
    if (pressed_) {
      Input(engine).PointerUp(pointer_);
      pressed_ = false;
      waitFrames_ = 10;
    }
    return;
  }
  if (Visible(game.go_InstStep1) || Visible(game.go_InstStep3)) {
    if (!pressed_) {
      Press(engine, {Uniform(260.0f, 320.0f), Uniform(400.0f, 460.0f)});
      waitFrames_ = 8;
      return;
    }
    if (Visible(game.go_InstStep3)) {
      const float a = (kTutorialTouchAngle + Uniform(-3.0f, 3.0f)) * engine::Mathf::Deg2Rad;
      pointer_ = {pressAt_.x - kDragRadius * std::cos(a), pressAt_.y - kDragRadius * std::sin(a)};
      Input(engine).PointerMove(pointer_);
      waitFrames_ = 8;
    }
  }
  // No panel: keep holding (the game runs while the finger is down) or wait for the next one.
}

}  // namespace app
