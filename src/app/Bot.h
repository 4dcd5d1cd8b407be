#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "app/KeptLookup.h"
#include "app/LaunchModel.h"
#include "app/Novice.h"
#include "app/VisiblePage.h"
#include "engine/scene/Math.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine

namespace game {
class GameAssets;
}

namespace app {

// A built-in player that plays like a person, through the pointer only: it starts games from the home
// page, restarts after each game over, watches the character and the stages, presses, drags to the tilt
// it wants and releases while the character rises in the rubber. It follows the first launch's tutorial
// by its panels, closes adverts once they can be closed and now and then watches the video to continue.
// As a novice it plays the way a new player does after the lesson (app/Novice.h). Call Act before every
// frame.
class Bot {
 public:
  explicit Bot(std::uint32_t seed, bool novice = false);

  void Act(engine::Engine& engine);
  // Called once for every ended game with its summary line.
  std::function<void(const std::string&)> onGameEnded;
  int GamesEnded() const { return gamesEnded_; }
  int Landings() const { return landings_; }

 private:
  // A release being watched until the flight tells how it went.
  struct Flight {
    float releaseVy = 0.0f;
    float strength = 0.0f;
    engine::Vector2 from{};
    double at = 0.0;
  };

  bool HandleAdvert(engine::Engine& engine);
  void OnMenus(engine::Engine& engine, const std::string& page);
  void Play(engine::Engine& engine, game::GameAssets& game);
  void FollowTutorial(engine::Engine& engine, game::GameAssets& game);
  void Aim(engine::Engine& engine, game::GameAssets& game);
  void PlayAsNovice(engine::Engine& engine, game::GameAssets& game);
  // Pauses and goes home when the character has been lost for a while without a game over.
  bool GiveUpIfLost(engine::Engine& engine, game::GameAssets& game);
  void WatchFlight(engine::Engine& engine, game::GameAssets& game);
  void CountLandings(game::GameAssets& game);
  // The first stage ahead of the character.
  engine::Transform* NextStage(game::GameAssets& game) const;
  // Where to come down, relative to the character: just above the next stage's band.
  std::optional<engine::Vector2> NextAim(game::GameAssets& game) const;
  // Whether waiting for the band to come to rest makes a surer throw at `aim` than one rising at `vy`.
  bool BetterFromRest(engine::Vector2 aim, float vy) const;
  // Plays a frame of free flight through the zone (`fall` over the fluid, `toExit` below the zone's top);
  // false when the flight has no surest throw, for the moments out of the rubber to decide.
  bool ThrowInFlight(engine::Engine& engine, game::GameAssets& game, engine::Vector2 aim, float fall, float toExit,
                     bool leaving);
  // Whether a throw now at `aim`, rising at `vy`, reaches with room to spare in height and strength.
  bool SureThrow(engine::Vector2 aim, float vy) const;
  // A release moment: how far the landing moves per unit of strength, and the upward speed the push acts on.
  struct Chance {
    float sensitivity = 0.0f;
    float vy = 0.0f;
  };
  // The surest throw at `aim` on the free flight from `aboveFluid` over the fluid at upward speed `vy`, a
  // frame at a time, over the frames below `toExit`; none when no frame makes a sure one.
  // With `fallingOnly`, only its frames on the way down count (after a straight jump, the rise cannot throw).
  std::optional<Chance> SurestFlight(engine::Vector2 aim, float vy, float aboveFluid, float toExit, float frame,
                                     bool fallingOnly = false) const;
  // Whether, at rest `aboveFluid` over the fluid, a straight jump and a throw on its way down beat a throw now.
  bool BetterAfterTap(engine::Vector2 aim, float aboveFluid, float toExit, float frame) const;
  // Whether, rising out of the fluid at `vy`, a later frame of the flight beats a throw now.
  bool BetterLater(engine::Vector2 aim, float vy, float aboveFluid, float toExit, float frame) const;
  // Heights of the character's centre: where it leaves its band's jump zone, and where it touches the
  // zone's fluid (both out of reach without a band).
  struct Zone {
    float exit = 1e9f;
    float fluidTop = 1e9f;
  };
  Zone BandZone(game::GameAssets& game) const;

  void Press(engine::Engine& engine, engine::Vector2 at);
  void DragToStrength(engine::Engine& engine, float strength);
  // `pushedAtVy`: the upward speed the push acts on, when it differs from the speed now.
  void Release(engine::Engine& engine, game::GameAssets& game, float strength,
               std::optional<float> pushedAtVy = std::nullopt);
  void ReportGameOver(game::GameAssets& game);
  float Uniform(float lo, float hi);
  float Normal(float sd);

  std::mt19937 random_;
  std::optional<LaunchModel> model_;
  std::optional<Novice> novice_;
  long noviceFrames_ = 0;
  std::optional<Flight> flight_;
  engine::Vector2 pressAt_{270, 400};
  engine::Vector2 pointer_{};
  bool pressed_ = false;
  bool flightPlanned_ = false;
  bool calmerBounce_ = false;    // this free flight is let go by
  std::optional<float> planVy_;  // this free flight's surest release, by the speed the push acts on
  float previousVy_ = 0.0f;
  float aimError_ = 0.0f;  // this throw's slip of the hand, in strength
  int lateFrames_ = 0;     // this throw's slow reaction, in frames
  int waitFrames_ = 0;
  int holdFrames_ = 0;
  int pumps_ = 0;
  bool reported_ = false;
  bool watchedVideo_ = false;
  bool abandon_ = false;
  double lastInBand_ = 0.0;
  int gamesEnded_ = 0;
  int landings_ = 0;
  int landingsThisGame_ = 0;
  int lastScore_ = 0;
  int lastLoad_ = -1;
  std::string lastPage_;
  KeptLookup<game::GameAssets> game_;
  VisiblePage page_;
};

}  // namespace app
