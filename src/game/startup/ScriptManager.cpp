/*
 * Brings up the scene's managers in two phases. OnCreate finds each manager by type and calls its
 * StartScript in a fixed order; Start then has the stage generator lay out the stages, which
 * relies on the state those calls prepared.
 */
#include "game/startup/ScriptManager.h"

#include "engine/device/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/menus/ConsoleButtons.h"
#include "game/menus/ConsolePages.h"
#include "game/persistence/GameData.h"
#include "game/persistence/ScriptEncryption.h"
#include "game/play/GameControl.h"
#include "game/play/Gameplay.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/GameAnimation.h"
#include "game/scoring/ScoreManager.h"
#include "game/world/StageGenerator.h"

namespace game {

namespace {
// T only needs a StartScript method. A missing manager is logged and the remaining ones still
// start.
template <class T>
void StartManager(engine::Scene& scene, const char* type) {
  if (T* manager = scene.FindObjectOfType<T>())
    manager->StartScript();
  else
    engine::Log::Error(std::string("ScriptManager: no ") + type + " in the scene");
}
}  // namespace

// The order matters: StageGenerator's StartScript reads the slingshots' parent and the part names
// from GameAssets, so GameAssets comes before it.
void ScriptManager::OnCreate() {
  engine::Scene& s = gameObject().scene();
  StartManager<GameSettings>(s, "GameSettings");
  StartManager<ScriptEncryption>(s, "ScriptEncryption");
  StartManager<GameAssets>(s, "GameAssets");
  StartManager<GameData>(s, "GameData");
  StartManager<ScoreManager>(s, "ScoreManager");
  StartManager<Gameplay>(s, "Gameplay");
  StartManager<StageGenerator>(s, "StageGenerator");
  StartManager<GameControl>(s, "GameControl");
  StartManager<ConsoleButtons>(s, "ConsoleButtons");
  StartManager<GameAnimation>(s, "GameAnimation");
  StartManager<ConsolePages>(s, "ConsolePages");
  StartManager<AudioManager>(s, "AudioManager");
  StartManager<AdsManager>(s, "AdsManager");
}

// The layout also uses GameAnimation and GameSettings, and GameAnimation starts after
// StageGenerator, so it waits until the whole list has run. A missing generator was already logged
// in OnCreate.
void ScriptManager::Start() {
  if (StageGenerator* generator = gameObject().scene().FindObjectOfType<StageGenerator>())
    generator->InitializeStages();
}

}  // namespace game
