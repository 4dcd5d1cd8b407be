#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace app {

// Figures of one run, gathered by watching the game each frame: games ended (a continued fall does not
// end its game), scored landings, best score, and how far from the origin the world's objects have been
// (the world shifts back to the origin at every landing, so this stays small however long the run).
class RunStats {
 public:
  // Call once after every frame.
  void Observe(engine::Engine& engine);

  std::int64_t frames = 0;
  int games = 0;
  int landings = 0;
  int bestScore = 0;
  int score = 0;  // of the game in progress or last ended
  // The largest distance from the origin of an active world object (not a widget) and its name, and the
  // largest horizontal distance, which the world's shift keeps small; sampled once every kDistanceEvery
  // frames.
  double maxDistance = 0.0;
  std::string farthest;
  double maxHorizontal = 0.0;
  static constexpr int kDistanceEvery = 60;

 private:
  void MeasureDistances(engine::Engine& engine);

  bool wasGameOver_ = false;
  int lastScore_ = 0;
  int lastLoad_ = -1;
  int lastContinues_ = 0;
};

}  // namespace app
