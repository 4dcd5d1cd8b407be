#include "game/presentation/GameAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/device/Log.h"
#include "engine/device/Random.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/core/Format.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/core/Lookup.h"
#include "game/core/Saturating.h"
#include "game/menus/ConsolePages.h"
#include "game/persistence/GameData.h"
#include "game/play/GameControl.h"
#include "game/play/Gameplay.h"
#include "game/presentation/AudioManager.h"
#include "game/scoring/ScoreManager.h"
#include "game/world/GO_RopeConnector.h"

namespace game {

namespace {

constexpr int kCommentFullSize = 50;
constexpr int kDescriptionFullSize = 25;
constexpr float kRubberWidth = 0.2f;
constexpr int kMaxWearLevel = 4;
const std::string kRubberArt = "Images/GameObjects/Slingshot/Rubber/";

void SetWidth(engine::LineRenderer* line, float width) {
  if (!line) return;
  line->startWidth = width;
  line->endWidth = width;
}

// Rounds to one decimal place in double precision, ties to even.
double RoundOneDecimal(float v) { return std::nearbyint(static_cast<double>(v) * 10.0) / 10.0; }

void SetAlpha(engine::Text* text, float alpha) { text->color.a = alpha; }

// At least two digits, a minus sign when negative.
std::string TwoDigits(std::int64_t v) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return v < 0 ? "-" + digits : digits;
}

std::string PassiveText(int timer) { return TwoDigits(timer / 60) + ":" + TwoDigits(timer % 60); }

void StillBodies(engine::Rigidbody2D* root) {
  for (auto* body : root->gameObject().GetComponentsInChildren<engine::Rigidbody2D>()) {
    body->SetVelocity({0.0f, 0.0f});
    body->SetAngularVelocity(0.0f);
  }
}

}  // namespace

void GameAnimation::StartScript() {
  engine::Log::Info("Script: GameAnimation loaded.");
  Game = gameObject().scene().FindObjectOfType<GameAssets>();
  PositionClouds();
  UpdateCharPassiveTimer();
  HideAllTutorials();
}

void GameAnimation::Reload() {
  timeDelta_1 = 0.0f;
  timeDelta_2 = 0.0f;
  timeDelta_3 = 0.0f;
  EnableLerp = false;
  CommentSoundPlayed = false;
  EnableTextLerp = true;
  CommToLerp.clear();
  DescToLerp.clear();
  engine::Transform& splash = Game->particlesWaterEffect->transform();
  const engine::Vector3 p = splash.Position();
  splash.SetPosition({-20.0f, p.y, p.z});
}

void GameAnimation::LateUpdate() {
  if (!Game) return;  // not started by the start-up sequence
  if (engine::Time::FrameCount() % Game->settings->UpdateFrameSkipper == 0) {
    RealignCharacter();
    CloudAnimation();
  }
  TextCommentLerp();
}

void GameAnimation::PositionClouds() {
  std::vector<int> placed(6, 0);
  float p = 0.0f;
  for (int index = 1; index <= 5; ++index) {
    int a = 0;
    do {
      a = engine::Random::Global().RangeInclusive(1, 5);
    } while (std::find(placed.begin(), placed.end(), a) != placed.end());
    placed[static_cast<std::size_t>(index)] = a;
    const std::string set = "CloudSet" + std::to_string(a);
    if (engine::Transform* clouds = FindChecked(Game->trans_foreGroundCloudPar, {set}))
      clouds->SetLocalPosition({p, 0.0f, 0.0f});
    p += CloudPosInterval;
  }
}

void GameAnimation::CloudAnimation() {
  for (engine::Transform* cloud : Game->trans_foreGroundCloudPar->Children()) {
    cloud->Translate(engine::Vector3{-1.0f, 0.0f, 0.0f} * engine::Time::DeltaTime() * cloudMoveSpeed * 2.0f);
    engine::Vector3 local = cloud->LocalPosition();
    if (local.x < -50.0f) {
      local.x += CloudPosInterval * 5.0f;
      cloud->SetLocalPosition(local);
    }
  }
}

void GameAnimation::RealignCharacter() {
  if (!EnableLerp) return;
  engine::Transform* character = Game->trans_Character;
  engine::Rigidbody2D* body = Game->rb2d_Character;
  const engine::Vector3 local = character->LocalPosition();
  const float stageX = Game->currentStage->LocalPosition().x;
  if (RoundOneDecimal(local.x) == RoundOneDecimal(stageX) || Game->play->moved) {
    timeDelta_1 = 0.0f;
    RemoveCharacterXVelocity();
    body->SetConstraints(engine::RigidbodyConstraints2D::FreezePositionX);
    EnableLerp = false;
    return;
  }
  timeDelta_1 += engine::Time::DeltaTime();
  const engine::Vector3 target{stageX, local.y, local.z};
  const float t = timeDelta_1 * Game->settings->lerpSpeed * static_cast<float>(Game->settings->UpdateFrameSkipper) *
                  (body->Velocity().y / 100.0f);
  character->SetLocalPosition(engine::Mathf::Lerp(local, target, t));
  RemoveCharacterXVelocity();
}

void GameAnimation::TextAppear(engine::Text* comment, engine::Text* description) {
  if (!CommentSoundPlayed) {
    Game->audio->ShowComment(Game->score->GetMaxChain());
    CommentSoundPlayed = true;
  }
  SetAlpha(comment, 0.0f);
  SetAlpha(description, 0.0f);
  comment->SetFontSize(1);
  description->SetFontSize(1);
  engine::Log::Info("Adding comment: " + comment->GetText());
  CommToLerp.push_back(comment);
  DescToLerp.push_back(description);
}

void GameAnimation::TextCommentLerp() {
  if (!EnableTextLerp || CommToLerp.empty() || DescToLerp.empty()) return;
  engine::Text* comment = CommToLerp.front();
  engine::Text* description = DescToLerp.front();
  engine::Log::Info("Enabling text: " + comment->GetText());
  const float skipper = static_cast<float>(Game->settings->UpdateFrameSkipper);

  SetAlpha(description, 1.0f);
  if (description->FontSize() != kDescriptionFullSize) {
    timeDelta_3 += engine::Time::DeltaTime();
    const float t = TextFlashSpeed * timeDelta_3 * skipper;
    description->SetFontSize(engine::Mathf::RoundToInt(engine::Mathf::Lerp(1.0f, 25.0f, t)));
  }

  SetAlpha(comment, 1.0f);
  if (comment->FontSize() == kCommentFullSize) {
    timeDelta_2 = 0.0f;
    timeDelta_3 = 0.0f;
    EnableTextLerp = false;
    StartCoroutine(HoldComment(comment, description));
    return;
  }
  timeDelta_2 += engine::Time::DeltaTime();
  const float t = TextFlashSpeed * timeDelta_2 * skipper;
  comment->SetFontSize(engine::Mathf::RoundToInt(engine::Mathf::Lerp(1.0f, 50.0f, t)));
}

engine::Coroutine GameAnimation::HoldComment(engine::Text* comment, engine::Text* description) {
  co_await engine::Wait{TextFlashDuration};
  comment->SetText("");
  description->SetText("");
  SetAlpha(comment, 0.0f);
  SetAlpha(description, 0.0f);
  // A reload may have emptied the queues meanwhile.
  if (!CommToLerp.empty()) CommToLerp.erase(CommToLerp.begin());
  if (!DescToLerp.empty()) DescToLerp.erase(DescToLerp.begin());
  EnableTextLerp = true;
}

void GameAnimation::UpdateCountDown(const std::string& msg) { Game->lbl_CountDown->SetText(msg); }

// The animation manager sets the tutorial up because it owns the panels and puts the character in place;
// the step machine itself runs in GO_CharacterMovement.
void GameAnimation::initializeInGameTutorial() {
  engine::Log::Info("Initializing In-game tutorial");
  RemoveCharacterAllVelocity();
  RemoveCharacterPartsVelocity();
  HideAllTutorials();
  GameSettings& settings = *Game->settings;
  Game->trans_Character->SetLocalPosition(settings.firstCharPos);
  settings.isGameTutorialStarted = true;
  if (!settings.isGamePlayPressed) {
    engine::Time::SetTimeScale(0.0f);
    Game->go_InstStep1->SetActive(true);
  }
}

void GameAnimation::HideAllTutorials() {
  Game->settings->isGameTutorialStarted = false;
  Game->settings->gameTutorialStage = TutorialStep::Hold;
  Game->go_InstStep1->SetActive(false);
  Game->go_InstStep2->SetActive(false);
  Game->go_InstStep3->SetActive(false);
}

void GameAnimation::SplashWater() {
  engine::Transform& splash = Game->particlesWaterEffect->transform();
  const float characterX = Game->trans_Character->Position().x;
  engine::Log::Info("Character position: " + FormatFloat(characterX));
  engine::Log::Info("Particles position: " + FormatFloat(splash.Position().x));
  const engine::Vector3 p = splash.Position();
  splash.SetPosition({characterX, p.y, p.z});
  Game->audio->WaterSplash();
  Game->particlesWaterEffect->Play();
}

float GameAnimation::GetArrowGuideAngle(engine::Vector2 firstPos, engine::Vector2 secondPos) {
  const float angle = Game->control->GetTouchAngle(firstPos, secondPos);
  const float d = 90.0f - angle;
  const float g = -d;
  // "min" holds the upper bound and "max" the lower one.
  const float upper = Game->settings->arrowAngleScope.at("min");
  const float lower = Game->settings->arrowAngleScope.at("max");
  if (upper < g) return upper;
  if (90.0f < d && d < 180.0f) return lower;
  if (lower > g) return lower;
  return g;
}

void GameAnimation::RemoveCharacterXVelocity() {
  engine::Rigidbody2D* body = Game->rb2d_Character;
  body->SetVelocity({0.0f, body->Velocity().y});
}

void GameAnimation::RemoveCharacterAllVelocity() {
  Game->rb2d_Character->SetVelocity({0.0f, 0.0f});
  Game->rb2d_Character->SetAngularVelocity(0.0f);
  Game->trans_Character->SetEulerAngles({0.0f, 0.0f, 0.0f});
}

void GameAnimation::RemoveCharacterPartsVelocity() {
  if (!Enabled()) return;
  StillBodies(Game->rb2d_Character);
}

void GameAnimation::FreezeCharacterMoveMovement(bool enabled) {
  Game->rb2d_Character->SetKinematic(true);
  if (enabled) StillBodies(Game->rb2d_Character);
}

void GameAnimation::EnableRopeScript(engine::Transform* stage, bool isEnabled) {
  engine::Transform* rubber = FindChecked(stage, {Game->nme_SlingshotRubber});
  engine::Transform* segments = FindChecked(rubber, {Game->nme_SlingshotRubberSegments});
  auto* connector = rubber ? rubber->gameObject().GetComponentInChildren<GO_RopeConnector>(true) : nullptr;
  if (rubber && !connector) LogLookupFailureOnce(rubber->gameObject().Name() + " has no GO_RopeConnector");
  if (!segments || !connector) return;
  connector->RopeEnabled = isEnabled;
  const int n = segments->ChildCount();

  if (isEnabled) {
    // The end segments stay kinematic so the band stays fixed to the frame.
    for (int i = 1; i < n - 1; ++i) {
      auto* body = ComponentChecked<engine::Rigidbody2D>(segments->GetChild(i), "Rigidbody2D");
      if (!body) continue;
      body->SetVelocity({0.0f, 0.0f});
      body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    }
    return;
  }

  float p = Game->settings->RubberSegmentPos;
  for (engine::Transform* segment : segments->Children()) {
    engine::GameObject& go = segment->gameObject();
    if (auto* circle = go.GetComponent<engine::CircleCollider2D>()) circle->SetEnabled(true);
    if (auto* box = go.GetComponent<engine::BoxCollider2D>()) box->SetEnabled(true);
    if (auto* body = ComponentChecked<engine::Rigidbody2D>(segment, "Rigidbody2D")) {
      body->SetVelocity({0.0f, 0.0f});
      body->SetKinematic(true);
    }
    segment->SetLocalPosition({p, 0.0f, 0.0f});
    connector->FollowRopeSegments();
    p += Game->settings->RubberSegmentInterval;
  }
  FixRubber(stage);
}

void GameAnimation::SetRubberLook(engine::Transform* stage, int level) {
  engine::Transform* rubber = FindChecked(stage, {Game->nme_SlingshotRubber});
  const std::string digit = std::to_string(level);
  auto end = [rubber](const std::string& name) {
    return ComponentChecked<engine::SpriteRenderer>(FindChecked(rubber, {name}), "SpriteRenderer");
  };
  if (auto* left = end(Game->nme_SlingshotRubberLeft))
    left->SetSprite(engine::Resources::LoadSprite(kRubberArt + "img_slingshotRubberLeft" + digit));
  if (auto* right = end(Game->nme_SlingshotRubberRight))
    right->SetSprite(engine::Resources::LoadSprite(kRubberArt + "img_slingshotRubberRight" + digit));
  if (auto* line = RubberLine(stage))
    line->material = engine::Resources::LoadMaterial(kRubberArt + "mat_slingshotRubber" + digit);
}

engine::LineRenderer* GameAnimation::RubberLine(engine::Transform* stage) const {
  engine::Transform* segments = FindChecked(stage, {Game->nme_SlingshotRubber, Game->nme_SlingshotRubberSegments});
  return ComponentChecked<engine::LineRenderer>(segments, "LineRenderer");
}

void GameAnimation::FixRubber(engine::Transform* Stage) {
  SetRubberLook(Stage, 0);
  SetWidth(RubberLine(Stage), kRubberWidth);
}

void GameAnimation::DestroyRubber() {
  const int c = Game->play->jumpCount;
  const float m = Game->settings->maxJumps;
  const float ratio = static_cast<float>(c) / m;
  engine::Transform* stage = Game->currentStage;
  engine::LineRenderer* line = RubberLine(stage);
  int level = static_cast<int>(ratio * 100.0f * 0.5f / 10.0f);
  engine::Log::Info("Current attempts: " + std::to_string(c));
  SetWidth(line, 0.2f * std::min(1.0f - (ratio - 0.2f), 1.0f));
  if (static_cast<float>(c) >= m) {
    SetWidth(line, 0.0f);
    Game->audio->BrokenSlingShot();
    Game->play->ParalyzeCurrentSlingshot();
  }
  if (level > kMaxWearLevel) level = kMaxWearLevel;
  SetRubberLook(stage, level);
}

void GameAnimation::UpdateCharPassiveTimer() {
  if (Game->data->GetInt(SavedFields::AdisCharUpg) == 1) StartCoroutine(PassiveCountdown());
}

engine::Coroutine GameAnimation::PassiveCountdown() {
  GameData& data = *Game->data;
  GameSettings& settings = *Game->settings;
  const int now = settings.CurrentTime();
  const int grantedAt = data.GetInt(SavedFields::AdCharUpgTime);
  engine::Log::Info("Starting countdown");
  engine::Log::Info(std::to_string(now));
  engine::Log::Info(std::to_string(grantedAt));
  // A grant stamped later than now (the clock was set back since) counts as made now, so the countdown
  // never shows more than the boost's full length.
  int timer = ClampToInt(std::int64_t{settings.adsPassiveDuration} + std::min(grantedAt, now) - now);
  while (data.GetInt(SavedFields::AdisCharUpg) != 0) {
    Game->lbl_PassiveCountdown->SetText(PassiveText(timer));
    co_await engine::Wait{1.0f};
    timer -= 1;
    if (timer <= 0) {
      data.SetInt(SavedFields::AdisCharUpg, 0);
      Game->page->ShowPassiveSkills();
    }
  }
}

}  // namespace game
