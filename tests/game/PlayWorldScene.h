/*
 * Builds, in one constructor, a scene that tests can drive by calling managers directly instead of
 * running frames. The managers and the registry come first, then the named and tagged objects they
 * look for, then the stages. Only after that does the registry's start-up run, because it searches
 * the scene for those objects. The tests then work through the public pointers, and small lookups
 * walk from a stage down to its body, rubber segments and colliders using the names the registry
 * holds.
 */
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/TestRegistry.h"
#include "game/TestSoundLibrary.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/menus/ConsolePages.h"
#include "game/persistence/GameData.h"
#include "game/play/GO_CharacterMovement.h"
#include "game/play/GO_StageDetector.h"
#include "game/play/GameControl.h"
#include "game/play/Gameplay.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/GameAnimation.h"
#include "game/presentation/ResolutionScaler.h"
#include "game/scoring/ScoreManager.h"
#include "game/world/GO_RopeConnector.h"
#include "game/world/StageGenerator.h"
#include "scene/Tuning.h"
#include "scene/WorldBuilder.h"

namespace play_test {

// The pointer 200 px from `press`, tilted `degrees` from straight below it towards the left (a drag's
// release point: 0 is a straight jump, 50 and more a full slide).
inline engine::Vector2 Tilted(engine::Vector2 press, float degrees) {
  // The factor is pi / 180, since std::sin and std::cos take radians. For 30 degrees the offset is
  // 100 px to the left and about 173.2 px down; screen y grows upwards, so down is a subtraction.
  const float r = degrees * 0.017453292f;
  return {press.x - 200.0f * std::sin(r), press.y - 200.0f * std::cos(r)};
}

// A small world for the play and world managers: a pool of the real stages (scene::BuildStage), the
// character, the sea, the clouds, the camera and the aiming aids, with the registry filled by its own
// start-up. No physics world runs: bodies keep the velocities and forces they are given.
class PlayWorldScene {
 public:
  // The order of the steps matters: the registry's names are read throughout, so they must be set
  // before its StartScript runs, and that call must come after the last object it has to find. A
  // stageCount of 0 gives a world without stages.
  explicit PlayWorldScene(int stageCount = 6, std::uint32_t seed = 1)
      : engine(engine::EngineOptions{true, seed, 1080, 1920}) {
    input = &engine.AddSubsystem<engine::InputSystem>();
    engine::Scene& s = engine.scene();
    // The helper lives only as long as this constructor; what stays in use afterwards are the
    // pointers taken from it here.
    testing_support::TestRegistry registry(s);
    assets = registry.assets;
    settings = registry.Add<game::GameSettings>();
    data = registry.Add<game::GameData>();
    play = registry.Add<game::Gameplay>();
    generator = registry.Add<game::StageGenerator>();
    control = registry.Add<game::GameControl>();
    anim = registry.Add<game::GameAnimation>();
    ads = registry.Add<game::AdsManager>();
    scaler = registry.Add<game::ResolutionScaler>();
    audio = registry.Add<game::AudioManager>();

    engine::GameObject& cam = s.CreateObject("Main Camera");
    cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
    camera = &cam.AddComponent<engine::Camera>();
    engine::GameObject& viewrig = s.CreateObject(assets->nme_Viewrig);
    viewrig.AddComponent<engine::VirtualCamera>();
    viewrig.AddComponent<engine::FramingTransposer>();
    BuildAudioLibrary();

    engine::GameObject& character = s.CreateObject("Character");
    character.SetTag(assets->tag_MainCharacter);
    character.AddComponent<engine::Rigidbody2D>();
    characterCollider = &character.AddComponent<engine::CircleCollider2D>(0.4f);
    movement = &character.AddComponent<game::GO_CharacterMovement>();
    movement->Game = assets;

    engine::GameObject& clouds = s.CreateObject(assets->nme_foreGroundCloudPar);
    // The names count from 1 but the row starts at x = 0, hence i - 1: the five sets stand at 0,
    // 30, 60, 90 and 120.
    for (int i = 1; i <= 5; ++i)
      s.CreateObject(assets->nme_CloudSet + std::to_string(i), &clouds.transform())
          .transform()
          .SetLocalPosition({30.0f * static_cast<float>(i - 1), 5.0f, 0.0f});

    // Bare objects that carry nothing but their names, enough for a lookup by name to succeed.
    for (const std::string* name :
         {&assets->nme_GamePlayDirection, &assets->nme_GamePlayGuide, &assets->nme_GamePlayGuideTutorial,
          &assets->nme_InstStep1, &assets->nme_InstStep2, &assets->nme_InstStep3, &assets->nme_AdsCharUpgrade})
      s.CreateObject(*name);
    s.CreateObject(assets->nme_ParticlesWaterSplash).AddComponent<engine::ParticleEffect>();
    engine::GameObject& sea = s.CreateObject(assets->nme_foreGroundSeaBack);
    sea.SetTag(assets->tag_GameOverField);
    sea.AddComponent<engine::BoxCollider2D>(engine::Vector2{100.0f, 2.0f}).SetTrigger(true);

    engine::GameObject& slingshots = s.CreateObject(assets->nme_SlingshotParent);
    slingshots.SetTag(assets->tag_SlingshotParent);
    // Set by hand ahead of the registry's start-up, because BuildStage already dereferences it in
    // the loop below.
    assets->trans_SlingshotsParent = &slingshots.transform();
    for (int i = 0; i < stageCount; ++i) stages.push_back(BuildStage("Stage" + std::to_string(i + 1)));
    // The check is needed because front() on an empty vector is undefined.
    if (!stages.empty()) stages.front()->gameObject().SetTag(assets->tag_FirstStage);

    // The registry finds what it names while everything is active; the aids and panels start hidden.
    assets->StartScript();
    // Copied only now: the registry's start-up is what fills in the character's body.
    movement->Character = assets->rb2d_Character;
    for (engine::GameObject* go : {assets->go_Direction, assets->go_Guide, assets->go_GuideTutorial,
                                   assets->go_InstStep1, assets->go_InstStep2, assets->go_InstStep3})
      go->SetActive(false);
    // Runs after the sound library has been built and the registry started. No other manager's
    // StartScript is called here, so a test that depends on one calls it itself.
    audio->StartScript();
  }

  // A stage of the real pool (scene::BuildStage), its arrival trigger already holding the registry.
  engine::Transform* BuildStage(const std::string& name) {
    // Each stage is requested at the same origin, so a test that needs them apart has to place
    // them. The new stage is only returned, not added to `stages`; the constructor does that for
    // its own.
    engine::Transform& node =
        scene::BuildStage(engine.scene(), *assets->trans_SlingshotsParent, name, {0.0f, 0.0f, 0.0f}, *settings);
    node.gameObject().GetComponentInChildren<game::GO_StageDetector>()->Game = assets;
    return &node;
  }

  void BuildAudioLibrary() {
    testing_support::BuildTestSoundLibrary(engine.scene(), *assets, testing_support::kOneSourceEach, 0.0);
  }

  // Puts the pointer at p (screen pixels) as this frame's input would.
  void PointAt(engine::Vector2 p) {
    // No frame runs here, so the input phase is called by hand, after the move so that it can take
    // the new position in.
    input->PointerMove(p);
    input->InputPhase();
  }

  engine::Transform* Body(engine::Transform* stage) const { return stage->Find(assets->nme_SlingshotBody); }
  // The segments hang two levels down, stage to rubber to segments, and the rubber is dereferenced
  // unchecked, so the argument must be a complete stage.
  engine::Transform* Segments(engine::Transform* stage) const {
    return stage->Find(assets->nme_SlingshotRubber)->Find(assets->nme_SlingshotRubberSegments);
  }
  game::GO_RopeConnector* Rope(engine::Transform* stage) const {
    return Segments(stage)->gameObject().GetComponent<game::GO_RopeConnector>();
  }
  engine::BuoyancyEffector2D* Effector(engine::Transform* stage) const {
    return Body(stage)->gameObject().GetComponent<engine::BuoyancyEffector2D>();
  }
  template <class T>
  T* ColliderOf(engine::Transform* stage, const std::string& bodyChild) const {
    // bodyChild must name an existing child of the body, as the result of Find is used without a
    // check.
    return Body(stage)->Find(bodyChild)->gameObject().GetComponent<T>();
  }
  std::vector<engine::BoxCollider2D*> PlatformColliders(engine::Transform* stage) const {
    // One entry per platform part in child order, so entry i belongs to child i.
    std::vector<engine::BoxCollider2D*> out;
    for (engine::Transform* part : stage->Find(assets->nme_SlingshotPlatform)->Children())
      out.push_back(part->gameObject().GetComponent<engine::BoxCollider2D>());
    return out;
  }
  std::vector<engine::CircleCollider2D*> SegmentColliders(engine::Transform* stage) const {
    std::vector<engine::CircleCollider2D*> out;
    for (engine::Transform* seg : Segments(stage)->Children())
      out.push_back(seg->gameObject().GetComponent<engine::CircleCollider2D>());
    return out;
  }
  // The index counts from 0 while the names count from 1: X(0) is the world x of "Stage1". It is
  // not range checked and must lie below stages.size().
  float X(int stage) const { return stages[static_cast<std::size_t>(stage)]->Position().x; }

  static constexpr int kSegments = scene::tuning::kSegmentCount;

  // Owns the scene, so the pointers below are borrowed and must not be used once this object is
  // gone. Being declared before them, it is also ready when the constructor body fills them in.
  engine::Engine engine;
  engine::InputSystem* input = nullptr;
  game::GameAssets* assets = nullptr;
  game::GameSettings* settings = nullptr;
  game::GameData* data = nullptr;
  game::Gameplay* play = nullptr;
  game::StageGenerator* generator = nullptr;
  game::GameControl* control = nullptr;
  game::GameAnimation* anim = nullptr;
  game::AdsManager* ads = nullptr;
  game::ResolutionScaler* scaler = nullptr;
  game::AudioManager* audio = nullptr;
  game::GO_CharacterMovement* movement = nullptr;
  engine::CircleCollider2D* characterCollider = nullptr;
  engine::Camera* camera = nullptr;
  // The constructor's stages in the order they were built, with the first-stage tag on the front
  // one.
  std::vector<engine::Transform*> stages;
};

}  // namespace play_test
