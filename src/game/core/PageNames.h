#pragma once

#include <string>

namespace game {

// The pages the game shows by name. The page named N is the child "Page_" + N of the object "Pages".
struct PageNames {
  // The canvas over the world, which holds the pages' root.
  static constexpr const char* kCanvas = "Canvas";
  static constexpr const char* kRoot = "Pages";
  static constexpr const char* kPrefix = "Page_";
  static constexpr const char* Home = "Home";
  static constexpr const char* GamePlay = "GamePlay";
  static constexpr const char* Pause = "Pause";
  static constexpr const char* Continue = "Continue";
  static constexpr const char* GameOver = "GameOver";
  static constexpr const char* Statistics = "Statistics";
  static constexpr const char* Settings = "Settings";
  static constexpr const char* Upgrades = "Upgrades";
  // Children of the game-play page: the field the finger plays on and the coaching signs over it.
  static constexpr const char* kPlayArea = "PlayArea";
  static constexpr const char* kCoaching = "Coaching";

  // The object name of the page named `page`.
  static std::string ObjectName(const std::string& page) { return kPrefix + page; }
  // The slash path of the pages' root from the scene's top.
  static std::string RootPath() { return std::string(kCanvas) + "/" + kRoot; }
  // The slash path of the page named `page` from the scene's top.
  static std::string PagePath(const std::string& page) { return RootPath() + "/" + ObjectName(page); }
};

}  // namespace game
