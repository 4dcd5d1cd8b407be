#pragma once

#include <cstdint>

namespace engine {
class Engine;
}

namespace app {

// Figures of one run, gathered by watching the game each frame: games ended (a continued fall does not
// end its game), scored landings, best score.
class RunStats {
 public:
  // Call once after every frame.
  void Observe(engine::Engine& engine);

  std::int64_t frames = 0;
  int games = 0;
  int landings = 0;
  int bestScore = 0;
  int score = 0;  // of the game in progress or last ended

 private:
  bool wasGameOver_ = false;
  int lastScore_ = 0;
  int lastLoad_ = -1;
  int lastContinues_ = 0;
};

}  // namespace app
