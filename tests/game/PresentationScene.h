/*
 * Builds a scene in memory for tests of the game's presentation and steps it frame by frame. The
 * constructor registers the managers, creates the objects they look up by name or tag, and fills
 * the asset registry last. A test may then change the clock or the saved data before Start, which
 * runs the hooks and start scripts, and Frames, which moves time on. The remaining methods fetch
 * parts of a stage or sounds for checks, and they read the same registry names the objects were
 * created with.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/TestRegistry.h"
#include "game/TestSoundLibrary.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/menus/ConsolePages.h"
#include "game/persistence/GameData.h"
#include "game/persistence/ScriptEncryption.h"
#include "game/play/GameControl.h"
#include "game/play/Gameplay.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/GameAnimation.h"
#include "game/scoring/ScoreManager.h"
#include "game/world/GO_RopeConnector.h"
#include "game/world/StageGenerator.h"
#include "scene/PagesBuilder.h"
#include "scene/WorldBuilder.h"

namespace presentation_test {

// A small play screen: the managers the presentation talks to, the character, the clouds, one stage of
// the real pool (scene::BuildStage), the scene's own pages (scene::BuildPages: the comment labels, the
// countdown, the tutorial panels, the boost indicator) and a sound library of short clips. The registry
// fills itself (GameAssets::StartScript); the managers Start does not name are not started.
class PresentationScene {
 public:
  // At the step Frames uses, a clip of this length lasts 30 frames.
  static constexpr double kClipSeconds = 0.5;

  // Nothing is started here, so values set between construction and Start are what the start
  // scripts see.
  explicit PresentationScene(std::uint32_t seed = 1) : engine(engine::EngineOptions{true, seed, 540, 960}) {
    engine::Scene& s = engine.scene();
    // The helper is local to the constructor; the component pointers taken from it are kept in the
    // members below.
    testing_support::TestRegistry registry(s);
    assets = registry.assets;
    settings = registry.Add<game::GameSettings>();
    data = registry.Add<game::GameData>();
    play = registry.Add<game::Gameplay>();
    score = registry.Add<game::ScoreManager>();
    control = registry.Add<game::GameControl>();
    pages = registry.Add<game::ConsolePages>();
    anim = registry.Add<game::GameAnimation>();
    audio = registry.Add<game::AudioManager>();
    stages = registry.Add<game::StageGenerator>();
    registry.Add<game::ScriptEncryption>();

    engine::GameObject& character = s.CreateObject("Character");
    character.SetTag(assets->tag_MainCharacter);
    character.AddComponent<engine::Rigidbody2D>();
    // `part` is the body of a child object, not the character's own body added just above.
    part = &s.CreateObject("Part", &character.transform()).AddComponent<engine::Rigidbody2D>();

    engine::GameObject& clouds = s.CreateObject(assets->nme_foreGroundCloudPar);
    // The names are numbered from 1, so the suffixes run from 1 to 5.
    for (int i = 1; i <= 5; ++i) s.CreateObject(assets->nme_CloudSet + std::to_string(i), &clouds.transform());

    s.CreateObject(assets->nme_ParticlesWaterSplash).AddComponent<engine::ParticleEffect>();
    scene::BuildPages(s);

    engine::GameObject& slingshots = s.CreateObject(assets->nme_SlingshotParent);
    slingshots.SetTag(assets->tag_SlingshotParent);
    // The stage builder reads the parent through the registry.
    assets->trans_SlingshotsParent = &slingshots.transform();
    // Needs the slingshot parent and `settings` set above, since BuildStage dereferences both.
    stage = BuildStage("Stage1", 7);
    // Tagged here and not in BuildStage, so further stages a test builds don't get the first-stage
    // tag from it.
    stage->gameObject().SetTag(assets->tag_FirstStage);

    BuildAudioLibrary();
    // Comes after the objects and sounds are created, so that they exist when the registry fills
    // itself.
    assets->StartScript();
  }

  // Runs the creation hooks and the start-up of the presentation managers and of the stage generator,
  // which finds the stages' parts.
  void Start() {
    // The creation hooks run before the start scripts, and the stage generator starts ahead of
    // audio and animation.
    engine.scene().CallCreateHooks();
    stages->StartScript();
    audio->StartScript();
    anim->StartScript();
  }

  // Sixty frames make one second of unscaled time, so Frames(30) stops half a second on.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
  }

  // A stage of the real pool (scene::BuildStage), its rubber cut down to `segmentCount` segments.
  engine::Transform* BuildStage(const std::string& name, int segmentCount) {
    engine::Scene& s = engine.scene();
    engine::Transform& node =
        scene::BuildStage(s, *assets->trans_SlingshotsParent, name, {0.0f, 0.0f, 0.0f}, *settings);
    engine::Transform* segments = Segments(&node);
    // Goes from the last child down, so removals never shift an index still to be visited: with 10
    // segments and a count of 7, it destroys 9, 8 and 7 and keeps 0 to 6. It only removes, so
    // `segmentCount` must not exceed the number built.
    for (int i = segments->ChildCount() - 1; i >= segmentCount; --i) s.Destroy(segments->GetChild(i)->gameObject());
    s.FlushDestroyed();
    // Keeps the line's point count equal to the number of segments left.
    segments->gameObject().GetComponent<engine::LineRenderer>()->SetPositionCount(segmentCount);
    return &node;
  }

  // `of` must be a stage's root holding the rubber; neither lookup is checked for a miss.
  engine::Transform* Segments(engine::Transform* of) const {
    return of->Find(assets->nme_SlingshotRubber)->Find(assets->nme_SlingshotRubberSegments);
  }
  engine::LineRenderer* Line(engine::Transform* of) const {
    return Segments(of)->gameObject().GetComponent<engine::LineRenderer>();
  }
  engine::SpriteRenderer* RubberEnd(engine::Transform* of, bool left) const {
    return of->Find(assets->nme_SlingshotRubber)
        ->Find(left ? assets->nme_SlingshotRubberLeft : assets->nme_SlingshotRubberRight)
        ->gameObject()
        .GetComponent<engine::SpriteRenderer>();
  }

  // The audio source at "Effects/<group>/<name>".
  engine::AudioSource* Sound(const std::string& group, const std::string& name) const {
    return assets->trans_audioFX->Find(group)->Find(name)->gameObject().GetComponent<engine::AudioSource>();
  }
  // Sums over the group's sources, so a test needn't know which variant played: Jump1 twice and
  // Jump3 once give 3.
  int PlayCount(const std::string& group) const {
    int n = 0;
    for (engine::Transform* child : assets->trans_audioFX->Find(group)->Children())
      n += child->gameObject().GetComponent<engine::AudioSource>()->PlayCount();
    return n;
  }

  // Declared first, so it is built before the constructor body uses its scene. The pointers below
  // are borrowed and must not be used after this object is gone.
  engine::Engine engine;
  game::GameAssets* assets = nullptr;
  game::GameSettings* settings = nullptr;
  game::GameData* data = nullptr;
  game::Gameplay* play = nullptr;
  game::ScoreManager* score = nullptr;
  game::GameControl* control = nullptr;
  game::ConsolePages* pages = nullptr;
  game::GameAnimation* anim = nullptr;
  game::AudioManager* audio = nullptr;
  game::StageGenerator* stages = nullptr;
  engine::Rigidbody2D* part = nullptr;
  engine::Transform* stage = nullptr;

 private:
  // The group and clip names here are the ones Sound and PlayCount can be asked for.
  void BuildAudioLibrary() {
    testing_support::BuildTestSoundLibrary(engine.scene(), *assets,
                                           {{"Jumps", {"Jump1", "Jump2", "Jump3"}},
                                            {"Wees", {"Wee1", "Wee2"}},
                                            {"Score", {"Earned", "Comment"}},
                                            {"WaterSplashes", {"Splash1", "Splash2", "Splash3"}},
                                            {"Platform", {"Collission"}},
                                            {"Slingshot", {"Broken"}},
                                            {"Upgrades", {"Buy"}},
                                            {"Button", {"Click"}}},
                                           kClipSeconds);
  }
};

}  // namespace presentation_test
