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
#include "game/world/StageGenerator.h"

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

// Switches a stage's band between live and at rest. Live frees the inner segments to the physics;
// at rest makes every segment kinematic, lays them out in an even row and renews the rubber's
// look. A stage without segments or connector is left untouched.
void GameAnimation::EnableRopeScript(engine::Transform* stage, bool isEnabled) {
  const StageParts& parts = Game->stage->PartsOf(stage);
  engine::Transform* segments = parts.segments;
  GO_RopeConnector* connector = parts.rope;
  if (!segments || !connector) return;
  connector->RopeEnabled = isEnabled;
  const int n = segments->ChildCount();

  if (isEnabled) {
    // The end segments stay kinematic so the band stays fixed to the frame.
    for (int i = 1; i < n - 1; ++i) {
      auto* body = ComponentChecked<engine::Rigidbody2D>(segments->GetChild(i), "Rigidbody2D");
      if (!body) continue;
      // Clears any leftover speed first, so the band starts from rest when it turns dynamic.
      body->SetVelocity({0.0f, 0.0f});
      body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    }
    return;
  }

  // Segment i ends up at RubberSegmentPos + i * RubberSegmentInterval, in child order.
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

// The level is the digit that ends the art's names: 0 is the fresh rubber, kMaxWearLevel the most
// worn. Parts the stage lacks are skipped.
void GameAnimation::SetRubberLook(engine::Transform* stage, int level) {
  const StageParts& parts = Game->stage->PartsOf(stage);
  const std::string digit = std::to_string(level);
  if (parts.rubberLeft)
    parts.rubberLeft->SetSprite(engine::Resources::LoadSprite(kRubberArt + "img_slingshotRubberLeft" + digit));
  if (parts.rubberRight)
    parts.rubberRight->SetSprite(engine::Resources::LoadSprite(kRubberArt + "img_slingshotRubberRight" + digit));
  if (parts.line) parts.line->material = engine::Resources::LoadMaterial(kRubberArt + "mat_slingshotRubber" + digit);
}

// Undoes both effects of DestroyRubber, the worn art and the thinned line.
void GameAnimation::FixRubber(engine::Transform* Stage) {
  SetRubberLook(Stage, 0);
  SetWidth(Game->stage->PartsOf(Stage).line, kRubberWidth);
}

// Wears the current stage's rubber by the share of allowed jumps used. With 3 of 10 jumps the
// ratio is 0.3, the level 1.5 cut to 1, and the width 0.2 * 0.9 = 0.18.
void GameAnimation::DestroyRubber() {
  const int c = Game->play->jumpCount;
  const float m = Game->settings->maxJumps;
  const float ratio = static_cast<float>(c) / m;
  engine::Transform* stage = Game->currentStage;
  engine::LineRenderer* line = Game->stage->PartsOf(stage).line;
  int level = static_cast<int>(ratio * 100.0f * 0.5f / 10.0f);
  engine::Log::Info("Current attempts: " + std::to_string(c));
  // The cap at 1 keeps the full width until a fifth of the jumps are used; after that the line
  // thins steadily.
  SetWidth(line, kRubberWidth * std::min(1.0f - (ratio - 0.2f), 1.0f));
  // Must follow the width set above, which at a ratio of 1 would still leave a line of 0.04; a
  // broken band shows none.
  if (static_cast<float>(c) >= m) {
    SetWidth(line, 0.0f);
    Game->audio->BrokenSlingShot();
    Game->play->ParalyzeCurrentSlingshot();
  }
  // The last jump gives a ratio of 1 and so level 5, one above the highest wear level.
  if (level > kMaxWearLevel) level = kMaxWearLevel;
  SetRubberLook(stage, level);
}

}  // namespace game
