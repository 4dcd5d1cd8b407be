#pragma once

#include <cstdint>
#include <string>

#include "app/KeptLookup.h"
#include "app/VisiblePage.h"

namespace engine {
class Engine;
}

namespace game {
class GameAssets;
class Gameplay;
class ScoreManager;
}  // namespace game

namespace app {

// Figures of one run, gathered by watching the game each frame: games ended (a continued fall does not
// end its game), scored landings, best score, and how far from the origin the world's objects have been
// (the world shifts back to the origin at every landing, so this stays small however long the run), and
// how often the view framed the play.
class RunStats {
 public:
  // Call once after every frame.
  void Observe(engine::Engine& engine);

  std::int64_t frames = 0;
  int games = 0;
  int landings = 0;
  int bestScore = 0;
  int score = 0;  // of the game in progress or last ended
  // Frames of a game in progress on the play page, and of them those in which the slingshot played from
  // and the next one were both whole on screen above the banner strip.
  std::int64_t playFrames = 0;
  std::int64_t framedFrames = 0;
  // The largest distance from the origin of an active world object (not a widget) and its name, and the
  // largest horizontal distance, which the world's shift keeps small; sampled once every kDistanceEvery
  // frames.
  double maxDistance = 0.0;
  std::string farthest;
  double maxHorizontal = 0.0;
  static constexpr int kDistanceEvery = 60;

 private:
  void MeasureDistances(engine::Engine& engine);
  void ObserveFraming(const engine::Engine& engine, const game::GameAssets& game);

  bool wasGameOver_ = false;
  int lastScore_ = 0;
  int lastLoad_ = -1;
  int lastContinues_ = 0;
  KeptLookup<game::Gameplay> play_;
  KeptLookup<game::ScoreManager> scoring_;
  VisiblePage page_;
};

}  // namespace app
