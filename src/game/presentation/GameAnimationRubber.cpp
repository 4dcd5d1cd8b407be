// GameAnimation: the rubber's look, its reset, its wear with every jump and its break.
#include "game/presentation/GameAnimation.h"

#include <algorithm>
#include <string>

#include "engine/device/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/core/Lookup.h"
#include "game/play/Gameplay.h"
#include "game/presentation/AudioManager.h"
#include "game/world/GO_RopeConnector.h"

namespace game {

namespace {

constexpr float kRubberWidth = 0.2f;
constexpr int kMaxWearLevel = 4;
const std::string kRubberArt = "Images/GameObjects/Slingshot/Rubber/";

void SetWidth(engine::LineRenderer* line, float width) {
  if (!line) return;
  line->startWidth = width;
  line->endWidth = width;
}

}  // namespace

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

}  // namespace game
