/*
 * Builds the sound objects of a scene as a tree: a library object with one branch for the music
 * and one for the effects, the latter split into named groups. Source creates each leaf, and a
 * table gives the groups their sources and volumes. The music has a branch of its own because
 * MusicPause acts on the sources under its object, so effects are not paused with it.
 */
#include "scene/AudioLibraryBuilder.h"

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/render/Resources.h"
#include "engine/scene/Scene.h"
#include "game/core/GameAssets.h"
#include "game/core/PageNames.h"
#include "game/presentation/MusicPause.h"
#include "scene/SceneKit.h"
#include "scene/SceneRegistry.h"

namespace scene {

namespace {

// The name serves both as the object's name and as the clip's name in the sounds folder, so the
// spelling in the table must match the asset.
engine::AudioSource& Source(engine::Scene& s, engine::Transform& group, const std::string& name, float volume) {
  engine::GameObject& go = s.CreateObject(name, &group);
  auto& source = go.AddComponent<engine::AudioSource>();
  source.clip = engine::Resources::LoadClip(kSoundsFolder + name);
  source.volume = volume;
  return source;
}

constexpr int kLandingBuzzMs = 25;
constexpr int kBreakBuzzMs = 60;

}  // namespace

void BuildAudioLibrary(engine::Scene& s) {
  const auto& n = Names();
  engine::GameObject& library = s.CreateObject(n.nme_AudioManagerLib);
  engine::GameObject& background = s.CreateObject(n.nme_AudioManagerBG, &library.transform());
  engine::AudioSource& music = Source(s, background.transform(), "Music", 0.55f);
  music.loop = true;
  music.playOnAwake = true;
  // The page is looked up once, here, so it must already be in the scene when the library is
  // built.
  background.AddComponent<game::MusicPause>().pausePage = s.FindPath(game::PageNames::PagePath(game::PageNames::Pause));

  engine::GameObject& effects = s.CreateObject(n.nme_AudioManagerFX, &library.transform());
  struct Group {
    const char* name;
    std::vector<std::string> sources;
    float volume;
  };
  // One volume applies to every source of a group; a sound that needs its own level needs its own
  // group.
  const Group groups[] = {
      {"Jumps", {"Jump1", "Jump2", "Jump3"}, 0.8f},
      {"Wees", {"Wee1", "Wee2", "Wee3"}, 0.7f},
      {"Score", {"Earned", "Comment"}, 0.8f},
      {"WaterSplashes", {"Splash1", "Splash2", "Splash3"}, 0.9f},
      {"Platform", {"Collission"}, 0.9f},
      {"Slingshot", {"Broken"}, 0.9f},
      {"Upgrades", {"Buy"}, 0.9f},
      {"Button", {"Click"}, 0.6f},
  };
  for (const Group& g : groups) {
    engine::GameObject& group = s.CreateObject(g.name, &effects.transform());
    for (const std::string& name : g.sources) {
      engine::AudioSource& source = Source(s, group.transform(), name, g.volume);
      // A landing (its point's chime) and a break are felt as well as heard, on phones.
      if (name == "Earned") source.vibrationMs = kLandingBuzzMs;
      // Matched by source name, so renaming an entry in the table without changing this test would
      // silently drop its vibration.
      if (name == "Broken") source.vibrationMs = kBreakBuzzMs;
    }
  }
}

}  // namespace scene
