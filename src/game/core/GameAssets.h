/*
 * Gives game code one component from which it reaches managers, labels, buttons and other scene
 * objects by plain pointer. Its data comes in two kinds: the strings are const and complete once
 * the component is constructed, while the pointers start null and are filled later. StartScript is
 * the public entry, and the private Resolve steps can be called only from inside the class.
 * BindButtons relies on this split, reading button names here before the pointers are set.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/ButtonNames.h"
#include "game/core/PageNames.h"

namespace engine {
// Forward declarations are enough because the registry stores nothing but pointers to these types.
// Code that follows one of the pointers must include that type's own header.
class GameObject;
class Transform;
class Rigidbody2D;
class Text;
class Image;
class Button;
class ParticleEffect;
}  // namespace engine

namespace game {

class GameData;
class GameSettings;
class ScriptEncryption;
class ResolutionScaler;
class GameControl;
class ScoreManager;
class StageGenerator;
class Gameplay;
class GameAnimation;
class ConsolePages;
class AudioManager;
class AdsManager;

// The scene registry: every manager and every shared scene object, and the names, tags and resource
// folders by which scene objects are found.
class GameAssets : public engine::Component {
 public:
  // Managers.
  GameData* data = nullptr;
  // The pointers here carry no ownership: the class declares no destructor, so destroying the
  // registry leaves the objects alone, and a pointer does not turn null when its object is
  // destroyed.
  GameSettings* settings = nullptr;
  ScriptEncryption* crypt = nullptr;
  ResolutionScaler* resolution = nullptr;
  GameControl* control = nullptr;
  ScoreManager* score = nullptr;
  StageGenerator* stage = nullptr;
  Gameplay* play = nullptr;
  GameAnimation* anime = nullptr;
  ConsolePages* page = nullptr;
  AudioManager* audio = nullptr;
  // May still be null while buttons are being bound, so the nme_AdsCharUpgrade handler reads this
  // field at each click and does nothing if it is null.
  AdsManager* ads = nullptr;

  // Scene objects.
  engine::Transform* trans_Character = nullptr;
  engine::Rigidbody2D* rb2d_Character = nullptr;
  engine::Transform* currentStage = nullptr;
  engine::Transform* trans_SlingshotsParent = nullptr;
  engine::Transform* trans_foreGroundSeaFront = nullptr;
  engine::Transform* trans_foreGroundSeaBack = nullptr;
  engine::Transform* trans_foreGroundCloudPar = nullptr;
  engine::Transform* tran_Pause = nullptr;
  engine::Transform* tran_Score = nullptr;
  engine::Text* lbl_Score = nullptr;
  engine::Text* lbl_CountDown = nullptr;
  engine::Text* lbl_CommSkipped = nullptr;
  engine::Text* lbl_CommPerfect = nullptr;
  engine::Text* lbl_CommCombo = nullptr;
  engine::Text* lbl_CommSkippedDesc = nullptr;
  engine::Text* lbl_CommPerfectDesc = nullptr;
  engine::Text* lbl_CommComboDesc = nullptr;
  engine::Text* lbl_PassiveCountdown = nullptr;
  engine::GameObject* go_Passive = nullptr;
  engine::GameObject* go_Direction = nullptr;
  engine::Transform* cont_Direction = nullptr;
  engine::GameObject* go_Guide = nullptr;
  engine::Transform* cont_Guide = nullptr;
  engine::GameObject* go_GuideTutorial = nullptr;
  engine::Transform* cont_GuideTutorial = nullptr;
  engine::Text* lbl_BestScore = nullptr;
  engine::Text* lbl_StatsLeftMessage = nullptr;
  engine::Text* lbl_StatsRighMessage = nullptr;
  engine::Button* btn_toggleSounds = nullptr;
  engine::Image* img_toggleSounds = nullptr;
  engine::Text* lbl_toggleSounds = nullptr;
  engine::Button* btn_toggleMusic = nullptr;
  engine::Image* img_toggleMusic = nullptr;
  engine::Text* lbl_toggleMusic = nullptr;
  engine::Text* lbl_GameOverLeftTxt = nullptr;
  engine::Text* lbl_GameOverRightTxt = nullptr;
  engine::Text* lbl_GameOverTotalMult = nullptr;
  engine::Text* lbl_GameOverTotalCoinsLbl = nullptr;
  engine::Text* lbl_GameOverScore = nullptr;
  engine::Text* lbl_GameOverBest = nullptr;
  engine::Text* lbl_GameOverAllCoins = nullptr;
  engine::Text* lbl_ContinueCountdown = nullptr;
  engine::GameObject* go_AdsCharUpgrade = nullptr;
  engine::GameObject* go_GameOverNewBest = nullptr;
  engine::Text* lbl_UpgradeAllCoins = nullptr;
  engine::Transform* trans_UpgradePage = nullptr;
  engine::Transform* trans_UpgradeItems = nullptr;
  // Holds several objects, so it starts empty rather than null: a loop over it before it is filled
  // does nothing, but code that indexes into it must check the size first.
  std::vector<engine::GameObject*> go_UpgradeNotif;
  engine::ParticleEffect* particlesWaterEffect = nullptr;
  engine::GameObject* go_InstStep1 = nullptr;
  engine::GameObject* go_InstStep2 = nullptr;
  engine::GameObject* go_InstStep3 = nullptr;
  engine::Transform* trans_AudioLib = nullptr;
  engine::Transform* trans_audioBG = nullptr;
  engine::Transform* trans_audioFX = nullptr;
  engine::Text* txt_logger = nullptr;

  // The scene vocabulary.
  const std::string tag_MainCharacter = "MainCharacter";
  const std::string tag_BuoyancyZone = "BuoyancyZone";
  const std::string tag_SlingShot_PolyCollider = "SlingshotPolyCollider";
  // Has a capital S in Shot, unlike SlingshotPolyCollider above. String comparison is
  // case-sensitive, so the scene must use the same spelling.
  const std::string tag_SlingshotParent = "SlingShotParent";
  const std::string tag_FirstStage = "FirstStage";
  const std::string tag_GameOverField = "GameOverField";
  const std::string nme_foreGroundSeaFront = "img_foregroundFrontSea";
  const std::string nme_foreGroundSeaBack = "img_foregroundBackSea";
  const std::string nme_foreGroundCloudPar = "Clouds";
  // The cloud sets under it are this name followed by a digit, 1 to 5.
  const std::string nme_CloudSet = "CloudSet";
  const std::string nme_Score = "txt_Score";
  const std::string nme_CountDown = "txt_Countdown";
  const std::string nme_CommSkipped = "txt_skipped";
  const std::string nme_CommSkippedDesc = "txt_skippedDesc";
  const std::string nme_CommPerfect = "txt_perfect";
  const std::string nme_CommPerfectDesc = "txt_perfectDesc";
  const std::string nme_CommCombo = "txt_combo";
  const std::string nme_CommComboDesc = "txt_comboDesc";
  // Taken from ButtonNames rather than written out again, so the two cannot drift apart.
  // BindButtons uses it as the key for PauseGame.
  const std::string nme_btnPause = ButtonNames::Pause;
  const std::string nme_GamePlayPassive = "passive_Upgrades";
  const std::string nme_GamePlayPassiveCountDown = "txt_LvlUpCountDown";
  const std::string nme_GamePlayDirection = "img_ControlDirection";
  const std::string nme_GamePlayGuide = "img_ControlGuide";
  const std::string nme_GamePlayGuideTutorial = "img_ControlGuideTutorial";
  const std::string nme_BestScore = "txt_BestScoreVal";
  const std::string nme_StatsLeftTxt = "txt_StatisticsLeftMessage";
  const std::string nme_StatsRightTxt = "txt_StatisticsRightMessage";
  const std::string nme_ImageSoundsOn = "img_btnSoundsOn";
  const std::string nme_ImageSoundsOff = "img_btnSoundsOff";
  const std::string nme_ButtonSounds = ButtonNames::Sounds;
  const std::string nme_ButtonSoundsLbl = "txt_SoundsLbl";
  const std::string nme_ImageMusicOn = "img_btnMusicOn";
  const std::string nme_ImageMusicOff = "img_btnMusicOff";
  const std::string nme_ButtonMusic = ButtonNames::Music;
  const std::string nme_ButtonMusicLbl = "txt_MusicLbl";
  const std::string nme_GameOverLeftTxt = "txt_GameOverfLeftMessage";
  const std::string nme_GameOverRightTxt = "txt_GameOverRightMessage";
  const std::string nme_GameOverEarnedlbl = "txt_TotalCoinsEarnedLbl";
  const std::string nme_GameOverTotalMult = "txt_GameOverTotalMult";
  const std::string nme_GameOverScore = "txt_GameOverTotalScoreVal";
  const std::string nme_GameOverBest = "txt_GameOverTotalBestVal";
  const std::string nme_GameOverAllCoins = "txt_GameOverTotalCoinsLbl";
  // Key of the one handler in BindButtons that goes through the ads pointer instead of
  // ConsoleButtons.
  const std::string nme_AdsCharUpgrade = ButtonNames::AdsLvlUp;
  const std::string nme_GameOVerNewBest = "img_TotalNewBest";
  const std::string nme_UpgradeAllCoins = "txt_UpgradesAllCoinsLbl";
  const std::string nme_UpgradeBarOnImg = "img_UpgradeBarEnabled";
  const std::string nme_UpgradeBarOffImg = "img_UpgradeBarDisabled";
  // ObjectName adds the prefix, so Upgrades becomes Page_Upgrades. Navigate is given the bare page
  // name instead, so the two forms are not interchangeable.
  const std::string nme_UpgradePageName = PageNames::ObjectName(PageNames::Upgrades);
  // UpgradeKeyOf compares the name of a buy button's grandparent with this exact text, space
  // included. If the scene object were renamed alone, every key would come back empty and no buy
  // button would be bound.
  const std::string nme_UpgradeItemsName = "Upgrade Items";
  const std::string nme_TagUpgradeNotificaiont = "UpgradeNotification";
  const std::string nme_ContinueCountDown = "nme_ContinueCountDown";
  const std::string nme_SlingshotBody = "Body";
  const std::string nme_SlingshotBody_img = "img_slingshotBody";
  const std::string nme_SlingshotBody_imgLeftLimiter = "img_slingshotSideLimitsLeft";
  const std::string nme_SlingshotBody_imgRightLimiter = "img_slingshotSideLimitsRight";
  const std::string nme_SlingshotRubber = "Rubber";
  const std::string nme_SlingshotRubberLeft = "img_slingshotRubberLeft";
  const std::string nme_SlingshotRubberRight = "img_slingshotRubberRight";
  const std::string nme_SlingshotRubberSegments = "Segments";
  const std::string nme_SlingshotPlatform = "Platform";
  // An object name, not a tag: tag_SlingshotParent holds different text, so one cannot stand in
  // for the other in a lookup.
  const std::string nme_SlingshotParent = "Slingshots";
  const std::string nme_Viewrig = "Viewrig";
  const std::string nme_ParticlesWaterSplash = "particles_WaterSplash";
  const std::string nme_InstStep1 = "inst_Step1";
  const std::string nme_InstStep2 = "inst_Step2";
  const std::string nme_InstStep3 = "inst_Step3";
  const std::string nme_AudioManagerLib = "AudioManager";
  const std::string nme_AudioManagerBG = "Background";
  const std::string nme_AudioManagerFX = "Effects";
  const std::string nme_debugLogger = "Logger";
  // Ends in a slash so that a resource name can be appended directly.
  const std::string path_ImageUIButtons = "Images/UI/Button/";
  const std::string path_ImageUIEtc = "Images/UI/Etc/";

  // Not declared as an override, unlike GameSettings::Start, so game code has to call it. Code
  // that follows the pointers belongs after the registry is filled; code that needs just the
  // strings may run earlier.
  void StartScript();

 private:
  void ResolveManagers();
  void ResolveTagged();
  void ResolveNamed();
};

}  // namespace game
