/*
 * Fills the pointer fields of GameAssets from the scene, by tag and by object name, so other code
 * can use the fields without searching again. StartScript drives it: managers first, then tagged
 * objects, then named ones. Small helpers chain each lookup from object to transform, component or
 * child, and pass null along, so a missing object leaves null fields and error lines in the log
 * while the rest still resolves. The fields point at things the scene holds, and code using them
 * has to allow for null.
 */
#include "game/core/GameAssets.h"

#include "engine/device/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// Lookups log what they could not find; the field stays empty (a fault of the scene).
engine::GameObject* Named(engine::Scene& scene, const std::string& name) {
  engine::GameObject* go = scene.Find(name);
  if (!go) engine::Log::Error("GameAssets: no active object named " + name);
  return go;
}

engine::GameObject* Tagged(engine::Scene& scene, const std::string& tag) {
  engine::GameObject* go = scene.FindWithTag(tag);
  if (!go) engine::Log::Error("GameAssets: no active object tagged " + tag);
  return go;
}

// Silent on null because the lookup that produced it has already logged the miss.
engine::Transform* TransformOf(engine::GameObject* go) { return go ? &go->transform() : nullptr; }

// T appears only in the return type, so callers must spell it out. A null object returns quietly,
// having been reported by its lookup; an object without the component gets its own error, where
// name serves only as message text.
template <class T>
T* ComponentOf(engine::GameObject* go, const std::string& name) {
  if (!go) return nullptr;
  T* c = go->GetComponent<T>();
  if (!c) engine::Log::Error("GameAssets: " + name + " lacks the component it should carry");
  return c;
}

// Searches from the given parent instead of the whole scene, so the parent field must be assigned
// before this is called.
engine::Transform* Child(engine::Transform* parent, const std::string& name) {
  if (!parent) return nullptr;
  engine::Transform* child = parent->Find(name);
  if (!child) engine::Log::Error("GameAssets: no child " + name);
  return child;
}

}  // namespace

void GameAssets::StartScript() {
  engine::Log::Info("Script: GameAssets loaded.");
  ResolveManagers();
  ResolveTagged();
  ResolveNamed();
}

// Every field is assigned whatever the outcome, so a second run replaces earlier pointers, with
// null where a lookup now fails.
void GameAssets::ResolveTagged() {
  engine::Scene& s = gameObject().scene();
  trans_Character = TransformOf(Tagged(s, tag_MainCharacter));
  // The character is looked up a second time for its body, so a missing tag logs the same error
  // twice.
  rb2d_Character = ComponentOf<engine::Rigidbody2D>(Tagged(s, tag_MainCharacter), tag_MainCharacter);
  currentStage = TransformOf(Tagged(s, tag_FirstStage));
  trans_SlingshotsParent = TransformOf(Tagged(s, tag_SlingshotParent));
}

// Order matters where a line reads a field set above it: the toggle buttons before their images,
// the upgrade page before its items, the audio library before its two children.
void GameAssets::ResolveNamed() {
  engine::Scene& s = gameObject().scene();
  // Leaves null in two cases told apart by the log: no such object, or an object without a Text.
  auto text = [&](const std::string& name) { return ComponentOf<engine::Text>(Named(s, name), name); };
  auto object = [&](const std::string& name) { return Named(s, name); };
  auto trans = [&](const std::string& name) { return TransformOf(Named(s, name)); };

  trans_foreGroundSeaFront = trans(nme_foreGroundSeaFront);
  trans_foreGroundSeaBack = trans(nme_foreGroundSeaBack);
  trans_foreGroundCloudPar = trans(nme_foreGroundCloudPar);
  tran_Pause = trans(nme_btnPause);
  // The transform and the label come from the same object through separate lookups; the direction
  // and guide pairs below work likewise.
  tran_Score = trans(nme_Score);
  lbl_Score = text(nme_Score);
  lbl_CountDown = text(nme_CountDown);
  lbl_CommSkipped = text(nme_CommSkipped);
  lbl_CommPerfect = text(nme_CommPerfect);
  lbl_CommCombo = text(nme_CommCombo);
  lbl_CommSkippedDesc = text(nme_CommSkippedDesc);
  lbl_CommPerfectDesc = text(nme_CommPerfectDesc);
  lbl_CommComboDesc = text(nme_CommComboDesc);
  lbl_PassiveCountdown = text(nme_GamePlayPassiveCountDown);
  go_Passive = object(nme_GamePlayPassive);
  go_Direction = object(nme_GamePlayDirection);
  cont_Direction = trans(nme_GamePlayDirection);
  go_Guide = object(nme_GamePlayGuide);
  cont_Guide = trans(nme_GamePlayGuide);
  go_GuideTutorial = object(nme_GamePlayGuideTutorial);
  cont_GuideTutorial = trans(nme_GamePlayGuideTutorial);
  lbl_BestScore = text(nme_BestScore);
  lbl_StatsLeftMessage = text(nme_StatsLeftTxt);
  lbl_StatsRighMessage = text(nme_StatsRightTxt);
  btn_toggleSounds = ComponentOf<engine::Button>(Named(s, nme_ButtonSounds), nme_ButtonSounds);
  // The image is taken from the button's own object. If nme_ButtonSounds is not found, Named logs
  // once, the button is null, and this line yields null without a second error.
  img_toggleSounds =
      btn_toggleSounds ? ComponentOf<engine::Image>(&btn_toggleSounds->gameObject(), nme_ButtonSounds) : nullptr;
  lbl_toggleSounds = text(nme_ButtonSoundsLbl);
  btn_toggleMusic = ComponentOf<engine::Button>(Named(s, nme_ButtonMusic), nme_ButtonMusic);
  img_toggleMusic =
      btn_toggleMusic ? ComponentOf<engine::Image>(&btn_toggleMusic->gameObject(), nme_ButtonMusic) : nullptr;
  lbl_toggleMusic = text(nme_ButtonMusicLbl);
  lbl_GameOverLeftTxt = text(nme_GameOverLeftTxt);
  lbl_GameOverRightTxt = text(nme_GameOverRightTxt);
  lbl_GameOverTotalMult = text(nme_GameOverTotalMult);
  lbl_GameOverTotalCoinsLbl = text(nme_GameOverEarnedlbl);
  lbl_GameOverScore = text(nme_GameOverScore);
  lbl_GameOverBest = text(nme_GameOverBest);
  lbl_GameOverAllCoins = text(nme_GameOverAllCoins);
  lbl_ContinueCountdown = text(nme_ContinueCountDown);
  go_AdsCharUpgrade = object(nme_AdsCharUpgrade);
  go_GameOverNewBest = object(nme_GameOVerNewBest);
  lbl_UpgradeAllCoins = text(nme_UpgradeAllCoins);
  trans_UpgradePage = trans(nme_UpgradePageName);
  trans_UpgradeItems = Child(trans_UpgradePage, nme_UpgradeItemsName);
  // This tag search bypasses the logging helpers, so finding nothing is not reported here.
  go_UpgradeNotif = s.FindGameObjectsWithTag(nme_TagUpgradeNotificaiont);
  particlesWaterEffect =
      ComponentOf<engine::ParticleEffect>(Named(s, nme_ParticlesWaterSplash), nme_ParticlesWaterSplash);
  go_InstStep1 = object(nme_InstStep1);
  go_InstStep2 = object(nme_InstStep2);
  go_InstStep3 = object(nme_InstStep3);
  trans_AudioLib = trans(nme_AudioManagerLib);
  // With the library missing, both children become null and only the library's own error is
  // logged.
  trans_audioBG = Child(trans_AudioLib, nme_AudioManagerBG);
  trans_audioFX = Child(trans_AudioLib, nme_AudioManagerFX);
  txt_logger = text(nme_debugLogger);
}

}  // namespace game
