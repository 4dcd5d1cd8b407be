#pragma once

#include <string>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

// The visible page's name without "Page_" ("" when none shows), with the pages' root kept between frames:
// looked for again only after a scene load, so that watching the page each frame walks no objects. The
// root lives as long as its scene.
class VisiblePage {
 public:
  std::string Name(engine::Engine& engine);
  // The page showing among the children of `pages` (nullptr: none).
  static std::string Among(const engine::GameObject* pages);

 private:
  engine::GameObject* pages_ = nullptr;
  int load_ = -1;
};

}  // namespace app
