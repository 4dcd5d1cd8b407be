/*
 * Ties the main scene's name to its builder function and turns a failed look-up of the game's data
 * into a message for the player.
 */
#include "scene/SceneRegistry.h"

#include "engine/loop/Engine.h"
#include "engine/render/AssetFolders.h"
#include "engine/render/Resources.h"
#include "scene/MainScene.h"

namespace scene {

void RegisterScenes(engine::Engine& engine) { engine.RegisterScene(kMainSceneName, BuildMainScene); }

std::string MissingData() {
  // One file of each part stands for it: both come into the data folder together.
  const bool art = engine::Resources::Exists(kCharacterArt);
  const bool sounds = engine::Resources::Exists(std::string(kSoundsFolder) + "Music");
  if (art && sounds) return {};
  std::string where;
  // The separator is empty only before the first folder, so two folders read "a, b".
  for (const auto& folder : engine::AssetFolders::Folders()) where += (where.empty() ? "" : ", ") + folder.string();
  if (where.empty()) where = "no folder known to this build";
  // At least one part is missing here, so the last case can only mean the sounds.
  const std::string what = !art && !sounds ? "art and sounds" : !art ? "art" : "sounds";
  return "the game's " + what + " cannot be found (looked in: " + where +
         "); reinstall Tolvane, or set TOLVANE_ASSETS to the folder that holds its Images and Sounds";
}

}  // namespace scene
