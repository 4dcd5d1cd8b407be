/*
 * Lays out a repeatable world for physics stepping, with no randomness in it. BuildGameWorld sets
 * six stages side by side and then adds the sea and the character, while BuildStage hangs one
 * stage's parts in a tree through Child. The live flag decides which colliders, effector and
 * rubber bodies of a stage take part. Stage 0 alone is live, and the character starts right above
 * it, so the two positions have to move together.
 */
#pragma once

// The physics world the benchmarks step: six slingshots (one live with the character resting in its
// rubber), the sea's game-over trigger and the character, built from the engine's components.

#include <string>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace bench {

using namespace engine;

// The position is local to the parent, so offsets add up down the tree: a limiter at 1.05 in stage
// 2 ends up at x = 15 + 1.05.
inline GameObject& Child(Scene& s, const std::string& name, Transform& parent, Vector2 at) {
  GameObject& go = s.CreateObject(name, &parent);
  go.transform().SetLocalPosition({at.x, at.y, 0.0f});
  return go;
}

// One slingshot: a frame polygon, two side limiters, a jump zone with a buoyancy area, an arrival
// trigger, a platform of two boxes and a rubber of seven segments linked by springs.
inline void BuildStage(Scene& s, Transform& parent, int index, bool live) {
  GameObject& stage = Child(s, "Stage" + std::to_string(index), parent, {7.5f * static_cast<float>(index), 0.0f});
  GameObject& body = Child(s, "Body", stage.transform(), {0.0f, 0.0f});
  body.AddComponent<BoxCollider2D>(Vector2{2.0f, 1.2f}).SetTrigger(true);
  auto& effector = body.AddComponent<BuoyancyEffector2D>();
  effector.surfaceLevel = 0.2f;
  effector.density = 30.0f;
  effector.linearDrag = 2.0f;
  effector.dragOnlyWhenSinking = true;
  effector.affectedTag = "Player";
  // The effector looks for the tag that BuildGameWorld gives the character, so the two strings
  // must stay equal.
  effector.SetEnabled(live);
  GameObject& frame = Child(s, "img_slingshotBody", body.transform(), {0.0f, -1.5f});
  frame
      .AddComponent<PolygonCollider2D>(std::vector<Vector2>{{-0.3f, -1.0f}, {0.3f, -1.0f}, {0.3f, 0.2f}, {-0.3f, 0.2f}})
      .SetEnabled(!live);
  // Limiters follow live while the frame and boards follow its opposite, so a stage has either its
  // side walls or its solid frame and platform, not both.
  for (float side : {-1.0f, 1.0f}) {
    GameObject& limiter = Child(s, side < 0 ? "img_slingshotSideLimitsLeft" : "img_slingshotSideLimitsRight",
                                body.transform(), {side * 1.05f, 0.3f});
    limiter.AddComponent<BoxCollider2D>(Vector2{0.1f, 1.0f}).SetEnabled(live);
  }
  GameObject& detector = Child(s, "StageDetector", body.transform(), {0.0f, 0.6f});
  detector.AddComponent<BoxCollider2D>(Vector2{1.6f, 0.4f}).SetTrigger(true);
  GameObject& platform = Child(s, "Platform", stage.transform(), {0.0f, -3.0f});
  for (float side : {-1.0f, 1.0f})
    Child(s, "Board", platform.transform(), {side * 0.6f, 0.0f})
        .AddComponent<BoxCollider2D>(Vector2{1.2f, 0.2f})
        .SetEnabled(!live);
  GameObject& rubber = Child(s, "Rubber", stage.transform(), {0.0f, 0.0f});
  GameObject& segments = Child(s, "Segments", rubber.transform(), {0.0f, 0.0f});
  Rigidbody2D* previous = nullptr;
  for (int k = 0; k < 7; ++k) {
    // Seven segments run from x = -0.95 to 0.946. The 0.316 spacing is a little over the springs'
    // 0.3, so the band starts slightly stretched.
    GameObject& seg = Child(s, "Segment", segments.transform(), {-0.95f + 0.316f * static_cast<float>(k), 0.0f});
    Rigidbody2D& rb = seg.AddComponent<Rigidbody2D>();
    rb.SetMass(0.6f);
    // The two ends stay kinematic to hold the live band up. In the other five stages all seven
    // segments are kinematic, which leaves five segments and the character free to move.
    rb.SetKinematic(!live || k == 0 || k == 6);
    seg.AddComponent<CircleCollider2D>(0.08f);
    // Each spring sits on the earlier segment and points at the new one, so the first pass makes
    // none and seven segments get six springs.
    if (previous) {
      auto& spring = previous->gameObject().AddComponent<SpringJoint2D>();
      spring.connectedBody = &rb;
      spring.distance = 0.3f;
      spring.minLength = 0.1f;
      spring.maxLength = 0.6f;
    }
    previous = &rb;
  }
}

inline void BuildGameWorld(Scene& s) {
  GameObject& slingshots = s.CreateObject("Slingshots");
  for (int i = 0; i < 6; ++i) BuildStage(s, slingshots.transform(), i, i == 0);
  GameObject& sea = s.CreateObject("img_foregroundBackSea");
  sea.transform().SetLocalPosition({20.0f, -6.0f, 0.0f});
  sea.AddComponent<BoxCollider2D>(Vector2{60.0f, 2.0f}).SetTrigger(true);
  GameObject& character = s.CreateObject("Character");
  character.SetTag("Player");
  character.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
  Rigidbody2D& rb = character.AddComponent<Rigidbody2D>();
  rb.SetMass(6.1f);
  // With x frozen at 0 the character can only drop straight down, onto the middle segment at about
  // x = -0.002.
  rb.SetConstraints(FreezePositionX | FreezeRotation);
  character.AddComponent<CircleCollider2D>(0.4f);
}

}  // namespace bench
