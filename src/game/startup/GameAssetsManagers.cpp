// GameAssets: finding every manager of the scene by its type. It sits with the start-up sequence, above
// every manager it names; the registry's other lookups need only the engine (core/GameAssets.cpp).
#include "game/core/GameAssets.h"

#include <string>

#include "engine/device/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameSettings.h"
#include "game/menus/ConsolePages.h"
#include "game/persistence/GameData.h"
#include "game/persistence/ScriptEncryption.h"
#include "game/play/GameControl.h"
#include "game/play/Gameplay.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/GameAnimation.h"
#include "game/presentation/ResolutionScaler.h"
#include "game/scoring/ScoreManager.h"
#include "game/world/StageGenerator.h"

namespace game {

namespace {

// A manager missing from the scene is logged; the field stays empty (a fault of the scene).
template <class T>
T* Manager(engine::Scene& scene, const char* type) {
  T* found = scene.FindObjectOfType<T>();
  if (!found) engine::Log::Error(std::string("GameAssets: no ") + type + " in the scene");
  return found;
}

}  // namespace

void GameAssets::ResolveManagers() {
  engine::Scene& s = gameObject().scene();
  data = Manager<GameData>(s, "GameData");
  settings = Manager<GameSettings>(s, "GameSettings");
  crypt = Manager<ScriptEncryption>(s, "ScriptEncryption");
  resolution = Manager<ResolutionScaler>(s, "ResolutionScaler");
  control = Manager<GameControl>(s, "GameControl");
  score = Manager<ScoreManager>(s, "ScoreManager");
  stage = Manager<StageGenerator>(s, "StageGenerator");
  play = Manager<Gameplay>(s, "Gameplay");
  anime = Manager<GameAnimation>(s, "GameAnimation");
  page = Manager<ConsolePages>(s, "ConsolePages");
  audio = Manager<AudioManager>(s, "AudioManager");
  ads = Manager<AdsManager>(s, "AdsManager");
}

}  // namespace game
