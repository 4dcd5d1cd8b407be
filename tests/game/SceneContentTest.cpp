/*
 * Boots the real game scene and checks that objects, tags, files and sound clips the code asks for
 * by string are really there, so a rename on one side alone shows up as a named failure. The
 * fixture starts the game afresh for each test, and the tests only read the result, so they can
 * run in any order. Expected names come partly from the registry returned by Game() and partly
 * from literals, and are compared with the scene tree or the assets folder. ASSERT guards what
 * later lines dereference, while EXPECT lets a test go on and list further gaps in the same run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// The authored content of the scene "Main": what the game looks up by name, tag and path is there.
class SceneContentTest : public testing_support::GameFixture {
 protected:
  // Runs before each test, since googletest builds a new fixture object per test. The base set-up
  // has to come first, then the boot, then one frame, so the tests see the scene as it stands
  // after a first step.
  void SetUp() override {
    GameFixture::SetUp();
    Boot();
    Step();
  }

  // Objects with this name, active or not.
  int Count(const std::string& name) {
    // Walks the whole object list instead of stopping at the first match, so duplicates show up as
    // 2 or more. Objects already marked destroyed but still in the list are left out.
    int n = 0;
    for (const auto& go : Scene().Objects())
      if (!go->IsDestroyed() && go->Name() == name) ++n;
    return n;
  }
  // The path is relative to `from`, with "/" between levels. Callers compare the result with
  // nullptr before they use it.
  engine::Transform* Path(engine::Transform& from, const std::string& path) { return from.FindPath(path); }
};

TEST_F(SceneContentTest, EveryRegistryFieldIsSetAfterStartUp) {
  game::GameAssets& g = Game();
  // The fields have different pointer types, so they are held as const void* and one loop can
  // check them all. The table copies the pointers as they are at this moment, after start-up. A
  // field added to the registry is checked only once it is listed here too.
  const std::vector<std::pair<const char*, const void*>> fields = {
      {"data", g.data},
      {"settings", g.settings},
      {"crypt", g.crypt},
      {"resolution", g.resolution},
      {"control", g.control},
      {"score", g.score},
      {"stage", g.stage},
      {"play", g.play},
      {"anime", g.anime},
      {"page", g.page},
      {"audio", g.audio},
      {"ads", g.ads},
      {"trans_Character", g.trans_Character},
      {"rb2d_Character", g.rb2d_Character},
      {"currentStage", g.currentStage},
      {"trans_SlingshotsParent", g.trans_SlingshotsParent},
      {"trans_foreGroundSeaFront", g.trans_foreGroundSeaFront},
      {"trans_foreGroundSeaBack", g.trans_foreGroundSeaBack},
      {"trans_foreGroundCloudPar", g.trans_foreGroundCloudPar},
      {"tran_Pause", g.tran_Pause},
      {"tran_Score", g.tran_Score},
      {"lbl_Score", g.lbl_Score},
      {"lbl_CountDown", g.lbl_CountDown},
      {"lbl_CommSkipped", g.lbl_CommSkipped},
      {"lbl_CommPerfect", g.lbl_CommPerfect},
      {"lbl_CommCombo", g.lbl_CommCombo},
      {"lbl_CommSkippedDesc", g.lbl_CommSkippedDesc},
      {"lbl_CommPerfectDesc", g.lbl_CommPerfectDesc},
      {"lbl_CommComboDesc", g.lbl_CommComboDesc},
      {"lbl_PassiveCountdown", g.lbl_PassiveCountdown},
      {"go_Passive", g.go_Passive},
      {"go_Direction", g.go_Direction},
      {"cont_Direction", g.cont_Direction},
      {"go_Guide", g.go_Guide},
      {"cont_Guide", g.cont_Guide},
      {"go_GuideTutorial", g.go_GuideTutorial},
      {"cont_GuideTutorial", g.cont_GuideTutorial},
      {"lbl_BestScore", g.lbl_BestScore},
      {"lbl_StatsLeftMessage", g.lbl_StatsLeftMessage},
      {"lbl_StatsRighMessage", g.lbl_StatsRighMessage},
      {"btn_toggleSounds", g.btn_toggleSounds},
      {"img_toggleSounds", g.img_toggleSounds},
      {"lbl_toggleSounds", g.lbl_toggleSounds},
      {"btn_toggleMusic", g.btn_toggleMusic},
      {"img_toggleMusic", g.img_toggleMusic},
      {"lbl_toggleMusic", g.lbl_toggleMusic},
      {"lbl_GameOverLeftTxt", g.lbl_GameOverLeftTxt},
      {"lbl_GameOverRightTxt", g.lbl_GameOverRightTxt},
      {"lbl_GameOverTotalMult", g.lbl_GameOverTotalMult},
      {"lbl_GameOverTotalCoinsLbl", g.lbl_GameOverTotalCoinsLbl},
      {"lbl_GameOverScore", g.lbl_GameOverScore},
      {"lbl_GameOverBest", g.lbl_GameOverBest},
      {"lbl_GameOverAllCoins", g.lbl_GameOverAllCoins},
      {"lbl_ContinueCountdown", g.lbl_ContinueCountdown},
      {"go_AdsCharUpgrade", g.go_AdsCharUpgrade},
      {"go_GameOverNewBest", g.go_GameOverNewBest},
      {"lbl_UpgradeAllCoins", g.lbl_UpgradeAllCoins},
      {"trans_UpgradePage", g.trans_UpgradePage},
      {"trans_UpgradeItems", g.trans_UpgradeItems},
      {"particlesWaterEffect", g.particlesWaterEffect},
      {"go_InstStep1", g.go_InstStep1},
      {"go_InstStep2", g.go_InstStep2},
      {"go_InstStep3", g.go_InstStep3},
      {"trans_AudioLib", g.trans_AudioLib},
      {"trans_audioBG", g.trans_audioBG},
      {"trans_audioFX", g.trans_audioFX},
      {"txt_logger", g.txt_logger},
  };
  // EXPECT rather than ASSERT, so one run names all the fields left null.
  for (const auto& [name, pointer] : fields) EXPECT_NE(pointer, nullptr) << name;
  // A badge on each button that leads to the upgrades.
  EXPECT_GE(g.go_UpgradeNotif.size(), 2u);
  for (const engine::GameObject* badge : g.go_UpgradeNotif) {
    // Stops here on a null entry, because the next line dereferences it.
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->Tag(), g.nme_TagUpgradeNotificaiont);
  }
  EXPECT_EQ(g.currentStage->gameObject().Name(), "Stage1");
}

// Looks only for files on disk and loads nothing: a file that exists but cannot be read as an
// image or material still passes.
TEST_F(SceneContentTest, EveryResourcePathTheGameLoadsIsUnderAssets) {
  const game::GameAssets& g = Game();
  const std::string rubber = "Images/GameObjects/Slingshot/Rubber/";
  std::vector<std::pair<std::string, std::vector<std::string>>> paths;  // path, accepted extensions
  const std::vector<std::string> art = {".svg", ".png"};
  // Five levels, 0 to 4, with three files each: left art, right art and material. Level 0, for
  // example, needs "Images/GameObjects/Slingshot/Rubber/mat_slingshotRubber0.json". Together with
  // the four sound and music images and the two bar images below, the list holds 21 paths.
  for (int level = 0; level <= 4; ++level) {
    const std::string digit = std::to_string(level);
    paths.push_back({rubber + g.nme_SlingshotRubberLeft + digit, art});
    paths.push_back({rubber + g.nme_SlingshotRubberRight + digit, art});
    paths.push_back({rubber + "mat_slingshotRubber" + digit, {".json"}});
  }
  for (const std::string* name :
       {&g.nme_ImageSoundsOn, &g.nme_ImageSoundsOff, &g.nme_ImageMusicOn, &g.nme_ImageMusicOff})
    paths.push_back({g.path_ImageUIButtons + *name, art});
  for (const std::string* name : {&g.nme_UpgradeBarOnImg, &g.nme_UpgradeBarOffImg})
    paths.push_back({g.path_ImageUIEtc + *name, art});

  // The root comes from a compile-time macro rather than from the directory the test is started
  // in.
  const std::filesystem::path assets = std::filesystem::path(TOLVANE_SOURCE_DIR) / "assets";
  for (const auto& [path, extensions] : paths) {
    bool found = false;
    // One accepted extension is enough, and once a file is found the || skips further disk
    // lookups. The extension is joined to the string before the path operator is applied, since
    // `/` would otherwise make it a separate path component. The listed paths must stay relative:
    // an absolute right-hand side would replace the assets root.
    for (const std::string& ext : extensions) found = found || std::filesystem::exists(assets / (path + ext));
    EXPECT_TRUE(found) << path << " is not under assets/";
  }
}

TEST_F(SceneContentTest, EveryPageButtonAndWorldObjectIsThereByName) {
  const game::GameAssets& g = Game();
  // Looked up once by its full path; the pages are then sought beneath it, so a page moved
  // elsewhere in the scene fails.
  engine::GameObject* pages = Scene().FindPath("Canvas/Pages");
  ASSERT_NE(pages, nullptr);
  for (const char* page : {"Home", "GamePlay", "Pause", "Continue", "GameOver", "Statistics", "Settings", "Upgrades"})
    EXPECT_NE(pages->transform().Find(std::string("Page_") + page), nullptr) << page;

  // Buttons a replay clicks by name: one each, and a button.
  for (const char* name : {"btn_HomePlay",
                           "btn_HomeInstructions",
                           "btn_HomeUpgrades",
                           "btn_HomeStatistics",
                           "btn_HomeSettings",
                           "btn_HomeAddCoins",
                           "btn_Pause",
                           "btn_PauseResume",
                           "btn_PauseRestart",
                           "btn_PauseHome",
                           "btn_ContinueVideo",
                           "btn_ContinueHome",
                           "btn_AdsLvlUp",
                           "btn_GameOverRestart",
                           "btn_GameOverUpgrades",
                           "btn_GameOverAddCoins",
                           "btn_GameOverHome",
                           "btn_Sounds",
                           "btn_Music",
                           "btn_StatisticsBack",
                           "btn_SettingsBack",
                           "btn_UpgradesBack"}) {
    // Exactly one, not at least one: with two objects of the same name, a click by name could
    // reach the wrong one.
    EXPECT_EQ(Count(name), 1) << name;
    engine::GameObject* button = Object(name);
    // The null test comes first, so a missing object is reported as a failure instead of being
    // dereferenced.
    EXPECT_TRUE(button && button->GetComponent<engine::Button>()) << name << " is no button";
  }
  // Labels and panels the pages name.
  for (const std::string* name : {&g.nme_Score,
                                  &g.nme_CountDown,
                                  &g.nme_CommSkipped,
                                  &g.nme_CommSkippedDesc,
                                  &g.nme_CommPerfect,
                                  &g.nme_CommPerfectDesc,
                                  &g.nme_CommCombo,
                                  &g.nme_CommComboDesc,
                                  &g.nme_GamePlayPassive,
                                  &g.nme_GamePlayPassiveCountDown,
                                  &g.nme_InstStep1,
                                  &g.nme_InstStep2,
                                  &g.nme_InstStep3,
                                  &g.nme_BestScore,
                                  &g.nme_ButtonSoundsLbl,
                                  &g.nme_ButtonMusicLbl,
                                  &g.nme_ContinueCountDown,
                                  &g.nme_GameOVerNewBest,
                                  &g.nme_UpgradeAllCoins,
                                  &g.nme_debugLogger,
                                  &g.nme_StatsLeftTxt,
                                  &g.nme_StatsRightTxt,
                                  &g.nme_GameOverLeftTxt,
                                  &g.nme_GameOverRightTxt,
                                  &g.nme_GameOverEarnedlbl,
                                  &g.nme_GameOverTotalMult,
                                  &g.nme_GameOverScore,
                                  &g.nme_GameOverBest,
                                  &g.nme_GameOverAllCoins})
    EXPECT_GE(Count(*name), 1) << *name;
  // One upgrade item per key, each with its description, price and five bars.
  for (const char* key : {"Jump", "Move", "Dura", "Cmul", "Pmul"}) {
    // The five items repeat the same child names, so those are looked up from the item and not
    // counted across the scene. For "Jump" the price label is at
    // "Jump/btn_UpgradeItem/txt_ItemBuyPrice".
    engine::Transform* item = Path(*g.trans_UpgradeItems, key);
    ASSERT_NE(item, nullptr) << key;
    EXPECT_NE(Path(*item, "txt_ItemDescLbl"), nullptr) << key;
    EXPECT_NE(Path(*item, "btn_UpgradeItem/txt_ItemBuyPrice"), nullptr) << key;
    // Bars are numbered from 1, unlike the rubber levels, which start at 0.
    for (int bar = 1; bar <= 5; ++bar)
      EXPECT_NE(Path(*item, "UpgradeBar/img_UpgradeBar" + std::to_string(bar)), nullptr) << key << " bar " << bar;
  }

  // The world: six stages of the same make under the tagged parent, the first one tagged.
  engine::Transform& stages = *g.trans_SlingshotsParent;
  EXPECT_EQ(stages.gameObject().Tag(), g.tag_SlingshotParent);
  // An exact count, so a seventh child under this parent fails as much as a missing stage.
  ASSERT_EQ(stages.ChildCount(), 6);
  for (int i = 1; i <= 6; ++i) {
    engine::Transform* stage = Path(stages, "Stage" + std::to_string(i));
    ASSERT_NE(stage, nullptr) << i;
    // Paths are relative to the stage, so the same table holds for all six.
    const std::vector<std::pair<std::string, std::string>> parts = {
        // path, tag ("" for any)
        {g.nme_SlingshotBody, g.tag_BuoyancyZone},
        {g.nme_SlingshotBody + "/" + g.nme_SlingshotBody_img, g.tag_SlingShot_PolyCollider},
        {g.nme_SlingshotBody + "/" + g.nme_SlingshotBody_imgLeftLimiter, ""},
        {g.nme_SlingshotBody + "/" + g.nme_SlingshotBody_imgRightLimiter, ""},
        {g.nme_SlingshotRubber + "/" + g.nme_SlingshotRubberLeft, ""},
        {g.nme_SlingshotRubber + "/" + g.nme_SlingshotRubberRight, ""},
        {g.nme_SlingshotRubber + "/" + g.nme_SlingshotRubberSegments, ""},
        {g.nme_SlingshotPlatform, ""}};
    for (const auto& [path, tag] : parts) {
      engine::Transform* part = Path(*stage, path);
      ASSERT_NE(part, nullptr) << "Stage" << i << "/" << path;
      if (!tag.empty()) {
        EXPECT_EQ(part->gameObject().Tag(), tag) << "Stage" << i << "/" << path;
      }
    }
    // Can be dereferenced without a check of its own: the loop above has already left the test if
    // this path, or the platform's below, was missing.
    EXPECT_EQ(Path(*stage, g.nme_SlingshotRubber + "/" + g.nme_SlingshotRubberSegments)->ChildCount(), 7);
    for (engine::Transform* part : Path(*stage, g.nme_SlingshotPlatform)->Children())
      EXPECT_EQ(part->gameObject().Tag(), g.tag_GameOverField);
  }
  // The loop above has already asserted that Stage1 exists.
  EXPECT_EQ(Path(stages, "Stage1")->gameObject().Tag(), g.tag_FirstStage);
  EXPECT_EQ(g.trans_Character->gameObject().Tag(), g.tag_MainCharacter);
  // The same tag as the platform parts above.
  EXPECT_EQ(g.trans_foreGroundSeaBack->gameObject().Tag(), g.tag_GameOverField);
  for (int set = 1; set <= 5; ++set)
    EXPECT_NE(Path(*g.trans_foreGroundCloudPar, "CloudSet" + std::to_string(set)), nullptr) << set;
  for (const std::string* name : {&g.nme_Viewrig, &g.nme_ParticlesWaterSplash, &g.nme_GamePlayGuide,
                                  &g.nme_GamePlayGuideTutorial, &g.nme_GamePlayDirection})
    EXPECT_EQ(Count(*name), 1) << *name;
}

TEST_F(SceneContentTest, EverySoundSourceHasItsClip) {
  const game::GameAssets& g = Game();
  engine::Transform* music = Path(*g.trans_audioBG, "Music");
  ASSERT_NE(music, nullptr);
  auto* background = music->gameObject().GetComponent<engine::AudioSource>();
  ASSERT_NE(background, nullptr);
  // Looping is asked of the background music only; the effects below are checked just for a source
  // and a clip.
  EXPECT_TRUE(background->loop);
  EXPECT_NE(background->clip, nullptr);
  // Group names are children of the effects parent and source names are children of their group.
  // The strings must match the scene letter for letter, "Collission" included, so a spelling can
  // change only in both places at once.
  const std::vector<std::pair<const char*, std::vector<const char*>>> groups = {
      {"Jumps", {"Jump1", "Jump2", "Jump3"}},
      {"Wees", {"Wee1", "Wee2", "Wee3"}},
      {"Score", {"Earned", "Comment"}},
      {"WaterSplashes", {"Splash1", "Splash2", "Splash3"}},
      {"Platform", {"Collission"}},
      {"Slingshot", {"Broken"}},
      {"Upgrades", {"Buy"}},
      {"Button", {"Click"}}};
  // Eight groups are expected exactly, so a new group in the scene has to be listed here as well.
  // Sources within a group are not counted, and an extra one passes. The cast keeps the comparison
  // between two signed integers.
  ASSERT_EQ(g.trans_audioFX->ChildCount(), static_cast<int>(groups.size()));
  for (const auto& [group, sources] : groups)
    for (const char* source : sources) {
      engine::Transform* t = Path(*g.trans_audioFX, std::string(group) + "/" + source);
      // A missing object or audio component ends the test at the first one, whereas a missing clip
      // is only recorded and the remaining sources are still checked.
      ASSERT_NE(t, nullptr) << group << "/" << source;
      auto* audio = t->gameObject().GetComponent<engine::AudioSource>();
      ASSERT_NE(audio, nullptr) << group << "/" << source;
      EXPECT_NE(audio->clip, nullptr) << group << "/" << source << " has no clip";
    }
}

}  // namespace
