#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameAssets.h"

namespace testing_support {

// Sound groups under "Effects", each with its source names.
using SoundGroups = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Every group of the game with a single source.
inline const SoundGroups kOneSourceEach = {
    {"Jumps", {"Jump1"}},           {"Wees", {"Wee1"}},           {"Score", {"Earned", "Comment"}},
    {"WaterSplashes", {"Splash1"}}, {"Platform", {"Collission"}}, {"Slingshot", {"Broken"}},
    {"Upgrades", {"Buy"}},          {"Button", {"Click"}},
};

// The sound library a hand-built test scene needs: "AudioManager" with "Background" (a "Music" source)
// and "Effects" with the given groups, wired into the registry. Each source gets a silent clip of
// `clipSeconds`, or none when it is 0.
inline void BuildTestSoundLibrary(engine::Scene& s, game::GameAssets& assets, const SoundGroups& groups,
                                  double clipSeconds) {
  auto addSource = [&](engine::Transform& parent, const std::string& name) {
    auto& source = s.CreateObject(name, &parent).AddComponent<engine::AudioSource>();
    constexpr int kRate = 1000;
    if (clipSeconds > 0.0)
      source.clip = std::make_shared<engine::AudioClip>(
          name, std::vector<std::int16_t>(static_cast<std::size_t>(clipSeconds * kRate), 0), 1, kRate);
  };
  engine::GameObject& lib = s.CreateObject(assets.nme_AudioManagerLib);
  assets.trans_AudioLib = &lib.transform();
  engine::GameObject& bg = s.CreateObject(assets.nme_AudioManagerBG, &lib.transform());
  assets.trans_audioBG = &bg.transform();
  addSource(bg.transform(), "Music");
  engine::GameObject& fx = s.CreateObject(assets.nme_AudioManagerFX, &lib.transform());
  assets.trans_audioFX = &fx.transform();
  for (const auto& [group, names] : groups) {
    engine::Transform& g = s.CreateObject(group, &fx.transform()).transform();
    for (const std::string& name : names) addSource(g, name);
  }
}

}  // namespace testing_support
