/*
 * Turns live transforms into plain rectangles and stage pointers: the pair of slingshots in play,
 * the box one fills, and the view of an orthographic camera. The functions keep no state and don't
 * call each other, so a result holds only until something moves. Their boxes share world units, so
 * Box::Contains can compare them.
 */
#include "scene/SlingshotFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/core/GameAssets.h"
#include "game/play/Gameplay.h"
#include "scene/StageGeometry.h"

namespace scene {

Box SlingshotBox(const engine::Transform& stage) {
  const engine::Vector3 p = stage.Position();
  const float halfWidth = 0.5f * std::max(stage::kFrameArt.x, stage::kCapArt.x);
  // A stage at the origin gives x from -1.25 to 1.25 and y from -1.99 to 0.18.
  return {p.x - halfWidth, p.y + stage::kCapCentreY - 0.5f * stage::kCapArt.y, p.x + halfWidth,
          p.y + stage::kFrameCentreY + 0.5f * stage::kFrameArt.y};
}

PlayedPair FindPlayedPair(const game::GameAssets& game) {
  PlayedPair pair;
  if (!game.trans_SlingshotsParent || !game.trans_Character) return pair;
  const auto& stages = game.trans_SlingshotsParent->Children();
  // Each slingshot's x is found once a pass: a world position walks the hierarchy.
  float currentX = 0.0f;
  if (game.play && game.play->firstJumped && game.currentStage) {
    pair.current = game.currentStage;
    currentX = pair.current->Position().x;
  } else {
    const float x = game.trans_Character->Position().x;
    for (engine::Transform* s : stages) {
      const float sx = s->Position().x;
      // The null test must come first: currentX means nothing until a stage is chosen. On a tie
      // the earlier child stays.
      if (!pair.current || std::fabs(sx - x) < std::fabs(currentX - x)) {
        pair.current = s;
        currentX = sx;
      }
    }
  }
  if (!pair.current) return pair;
  // Ahead means more than a slingshot's width further on.
  const float from = currentX + 1.0f;
  float nextX = 0.0f;
  for (engine::Transform* s : stages) {
    const float sx = s->Position().x;
    // Keeps the nearest stage ahead whatever the child order: from 0, stages at 10 and 6 give 6.
    // With none ahead, next stays null.
    if (sx > from && (!pair.next || sx < nextX)) {
      pair.next = s;
      nextX = sx;
    }
  }
  return pair;
}

View CameraView(const engine::Engine& engine) {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return {};
  const engine::Engine::Area area = engine.ScreenArea();
  const float halfHeight = camera->orthographicSize;
  // A zero-height area is treated as square, which avoids dividing by zero.
  const float halfWidth =
      area.height > 0 ? halfHeight * static_cast<float>(area.width) / static_cast<float>(area.height) : halfHeight;
  const engine::Vector3 eye = camera->transform().Position();
  View view;
  view.all = {eye.x - halfWidth, eye.y - halfHeight, eye.x + halfWidth, eye.y + halfHeight};
  view.aboveBanner = view.all;
  view.aboveBanner.bottom += 2.0f * halfHeight * kBannerShare;
  return view;
}

}  // namespace scene
