/*
 * Finds which page of the scene is showing by going through the children of the pages' root and
 * taking the first active one whose name has the page prefix.
 */
#include "app/VisiblePage.h"

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/PageNames.h"

namespace app {

std::string VisiblePage::Name(engine::Engine& engine) {
  // While no root is found, each call searches again.
  if (engine.SceneLoadCount() != load_ || !pages_) {
    load_ = engine.SceneLoadCount();
    pages_ = engine.scene().FindPath(game::PageNames::RootPath());
  }
  return Among(pages_);
}

std::string VisiblePage::Among(const engine::GameObject* pages) {
  if (!pages) return "";
  const std::string_view prefix = game::PageNames::kPrefix;
  for (const engine::Transform* page : pages->transform().Children()) {
    const std::string& name = page->gameObject().Name();
    if (page->gameObject().ActiveSelf() && name.starts_with(prefix)) return name.substr(prefix.size());
  }
  return "";
}

}  // namespace app
