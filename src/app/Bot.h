#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "engine/scene/Math.h"

namespace engine {
class Engine;
}

namespace app {

// A built-in player that plays like a person, through the pointer only: it starts games from the home
// page, restarts after each game over, watches the character and the stages, presses, drags to the tilt
// it wants and releases while the character rises in the rubber. Call Act before every frame.
class Bot {
 public:
  explicit Bot(std::uint32_t seed) : random_(seed) {}

  void Act(engine::Engine& engine);
  // Called once for every ended game with its summary line.
  std::function<void(const std::string&)> onGameEnded;
  int GamesEnded() const { return gamesEnded_; }

 private:
  enum class Phase { Idle, Holding, Pumping };
  void OnMenus(engine::Engine& engine, const std::string& page);
  void Play(engine::Engine& engine);
  void FollowTutorial(engine::Engine& engine, int step);
  // Slide strength (0 = straight jump) for the next stage, or -1 to pump with a straight jump first.
  float PlanStrength(engine::Engine& engine) const;
  void Press(engine::Engine& engine, engine::Vector2 at);
  void DragTo(engine::Engine& engine, float strength);
  void Release(engine::Engine& engine);
  void ReportGameOver(engine::Engine& engine);

  std::mt19937 random_;
  Phase phase_ = Phase::Idle;
  engine::Vector2 pressAt_{270, 380};
  engine::Vector2 pointer_{};
  bool pressed_ = false;
  float strength_ = 0.0f;
  float previousVy_ = 0.0f;
  int waitFrames_ = 0;
  int holdFrames_ = 0;
  int pumps_ = 0;
  bool reported_ = false;
  int gamesEnded_ = 0;
  int landingsThisGame_ = 0;
  int lastScore_ = 0;
  std::string lastPage_;
};

}  // namespace app
