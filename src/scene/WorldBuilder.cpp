#include "scene/WorldBuilder.h"

#include <string>

#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Scene.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/play/GO_CharacterMovement.h"
#include "game/play/GO_StageDetector.h"
#include "game/presentation/Anim_AimCharge.h"
#include "game/presentation/Anim_WaterSplash.h"
#include "game/world/GO_RopeConnector.h"
#include "scene/CameraFocus.h"
#include "scene/SceneKit.h"
#include "scene/SceneRegistry.h"
#include "scene/StageGeometry.h"
#include "scene/Tuning.h"
#include "scene/TutorialPauseMark.h"

namespace scene {

namespace {

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

constexpr const char* kArt = "Images/GameObjects/";

// Drawing order of the world, back to front.
enum Layer : int {
  kSky = -100,
  kClouds = -50,
  kBackSea = -20,
  kPost = -30,  // behind the sea, so the posts vanish below the water line
  kFrame = 0,
  kCharacter = 10,
  kBand = 11,
  kBandEnds = 12,
  kAim = 20,
  kFrontSea = 30,
  kSplash = 31,
};

using stage::kArmTipX;
using stage::kCapCentreY;
using stage::kFrameCentreY;
using stage::kFrameFootY;

void AddStageBody(Scene& s, Transform& stage) {
  namespace t = tuning;
  const auto& n = Names();
  GameObject& body = Node(s, n.nme_SlingshotBody, &stage);
  body.SetTag(n.tag_BuoyancyZone);
  auto& zone = body.AddComponent<engine::BoxCollider2D>(Vector2{t::kZoneHalfWidth * 2, t::kZoneTop - t::kZoneBottom});
  zone.SetOffset({0.0f, (t::kZoneTop + t::kZoneBottom) * 0.5f});
  zone.SetTrigger(true);
  auto& fluid = body.AddComponent<engine::BuoyancyEffector2D>();
  fluid.surfaceLevel = t::kBuoyancySurface;
  fluid.density = t::kBuoyancyDensity;
  fluid.linearDrag = t::kBuoyancyLinearDrag;
  fluid.angularDrag = t::kBuoyancyAngularDrag;
  fluid.dryDrag = t::kBuoyancyDryDrag;
  fluid.dryDragBelowSpeed = t::kBuoyancyDryDragBelowSpeed;
  if (t::kBuoyancyCharacterOnly) fluid.affectedTag = n.tag_MainCharacter;
  // The zone exists only while its fluid holds the character: entering a stage's arrival trigger makes it
  // current, and only then does its zone appear around the character and report the enter that allows a
  // jump, however tall the zone is against the trigger.
  fluid.areaOnlyWhileEnabled = true;

  // The frame's collider is the convex hull of the fork up to the band: a character passing low or from
  // the side strikes it; one dropping in from above meets the arrival trigger first, after which this
  // stage is current and its frame collider off.
  GameObject& frame =
      SpriteObject(s, n.nme_SlingshotBody_img, &body.transform(), std::string(kArt) + "Slingshot/img_slingshotBody",
                   {0.0f, kFrameCentreY, 0.0f}, kFrame);
  frame.SetTag(n.tag_SlingShot_PolyCollider);
  const float top = 0.05f - kFrameCentreY;
  const float foot = kFrameFootY - kFrameCentreY;
  frame.AddComponent<engine::PolygonCollider2D>(
      std::vector<Vector2>{{-kArmTipX - 0.05f, top}, {kArmTipX + 0.05f, top}, {0.22f, foot}, {-0.22f, foot}});

  // Side limiters from the arm tips outward keep a bouncing character in its band. They reach
  // well above the arrival trigger, so a character that has arrived, however fast it flies sideways,
  // stays between them.
  const float inner = kArmTipX;
  constexpr float kLimiterBottom = -0.65f;
  const float limiterTop = t::kDetectorTop + t::kLimiterAboveDetector;
  for (const auto& [name, x] : {std::pair{n.nme_SlingshotBody_imgLeftLimiter, -inner - t::kLimiterWidth * 0.5f},
                                std::pair{n.nme_SlingshotBody_imgRightLimiter, inner + t::kLimiterWidth * 0.5f}}) {
    GameObject& limiter = Node(s, name, &body.transform(), {x, (limiterTop + kLimiterBottom) * 0.5f, 0.0f});
    limiter.AddComponent<engine::BoxCollider2D>(Vector2{t::kLimiterWidth, limiterTop - kLimiterBottom})
        .SetFriction(0.0f);
  }

  // Arrival: entering this trigger is landing in the stage. Only then does the stage's zone exist (the
  // game turns a stage's fluid on when the stage becomes current), so the arrival always comes before
  // the zone's enter.
  // A detected character's centre lies nearer the limiters' inner faces than their middles, so it is
  // pushed inward.
  constexpr float kDetectorBottom = 0.15f;
  const float detectorTop = t::kDetectorTop;
  GameObject& detector =
      Node(s, "StageDetector", &body.transform(), {0.0f, (kDetectorBottom + detectorTop) * 0.5f, 0.0f});
  detector.AddComponent<engine::BoxCollider2D>(Vector2{t::kDetectorHalfWidth * 2.0f, detectorTop - kDetectorBottom})
      .SetTrigger(true);
  detector.AddComponent<game::GO_StageDetector>();
}

void AddStageRubber(Scene& s, Transform& stage, const game::GameSettings& settings) {
  namespace t = tuning;
  const auto& n = Names();
  const std::string rubberArt = std::string(kArt) + "Slingshot/Rubber/";
  GameObject& rubber = Node(s, n.nme_SlingshotRubber, &stage);
  SpriteObject(s, n.nme_SlingshotRubberLeft, &rubber.transform(), rubberArt + n.nme_SlingshotRubberLeft + "0",
               {-kArmTipX + 0.04f, 0.0f, 0.0f}, kBandEnds);
  SpriteObject(s, n.nme_SlingshotRubberRight, &rubber.transform(), rubberArt + n.nme_SlingshotRubberRight + "0",
               {kArmTipX - 0.04f, 0.0f, 0.0f}, kBandEnds);

  GameObject& segments = Node(s, n.nme_SlingshotRubberSegments, &rubber.transform());
  auto& line = segments.AddComponent<engine::LineRenderer>();
  line.SetPositionCount(t::kSegmentCount);
  line.startWidth = line.endWidth = 0.2f;
  line.material = engine::Resources::LoadMaterial(rubberArt + "mat_slingshotRubber0");
  line.sortingOrder = kBand;
  segments.AddComponent<game::GO_RopeConnector>();

  engine::Rigidbody2D* previous = nullptr;
  for (int k = 0; k < t::kSegmentCount; ++k) {
    const float x = settings.RubberSegmentPos + static_cast<float>(k) * settings.RubberSegmentInterval;
    line.SetPosition(k, {x, 0.0f, 0.0f});
    GameObject& segment = Node(s, "Segment" + std::to_string(k + 1), &segments.transform(), {x, 0.0f, 0.0f});
    auto& body = segment.AddComponent<engine::Rigidbody2D>();
    body.SetKinematic(true);
    body.SetMass(t::kSegmentMass);
    body.SetConstraints(engine::RigidbodyConstraints2D::FreezeRotation);
    // No trigger cares about the band: it neither floats nor lands, and nothing listens for it.
    auto& shape = segment.AddComponent<engine::CircleCollider2D>(t::kSegmentRadius);
    shape.SetFriction(t::kSegmentFriction);
    shape.SetMeetsTriggers(false);
    if (previous) {
      auto& spring = segment.AddComponent<engine::SpringJoint2D>();
      spring.connectedBody = previous;
      spring.distance = settings.RubberSegmentInterval;
      spring.frequency = t::kSpringFrequency;
      spring.dampingRatio = t::kSpringDamping;
      spring.minLength = t::kSpringMinLength;
      spring.maxLength = t::kSpringMaxLength;
    }
    previous = &body;
  }
}

void AddStagePlatform(Scene& s, Transform& stage) {
  const auto& n = Names();
  GameObject& platform = Node(s, n.nme_SlingshotPlatform, &stage, {0.0f, kFrameFootY, 0.0f});
  GameObject& cap =
      SpriteObject(s, "img_platformBase", &platform.transform(), std::string(kArt) + "Slingshot/img_platformBase",
                   {0.0f, kCapCentreY - kFrameFootY, 0.0f}, kPost + 1);
  cap.SetTag(n.tag_GameOverField);
  cap.AddComponent<engine::BoxCollider2D>(Vector2{1.6f, 0.26f});
  constexpr float kPostLength = 20.0f;
  // The post's art hangs from its top.
  GameObject& post =
      SpriteObject(s, "img_platformPost", &platform.transform(), std::string(kArt) + "Slingshot/img_platformPost",
                   {0.0f, -0.25f, 0.0f}, kPost, {0.4f, kPostLength});
  if (auto& art = post.GetComponent<engine::SpriteRenderer>()->sprite) art->pivot = {0.5f, 1.0f};
  post.SetTag(n.tag_GameOverField);
  post.AddComponent<engine::BoxCollider2D>(Vector2{0.4f, kPostLength}).SetOffset({0.0f, -kPostLength * 0.5f});
}

void BuildStages(Scene& s, const game::GameSettings& settings) {
  const auto& n = Names();
  GameObject& parent = Node(s, n.nme_SlingshotParent, nullptr);
  parent.SetTag(n.tag_SlingshotParent);
  for (int i = 1; i <= 6; ++i) {
    // Parked far behind until the stage generator lays the pool out.
    Transform& stage =
        BuildStage(s, parent.transform(), "Stage" + std::to_string(i),
                   i == 1 ? settings.baseStage : (i == 2 ? settings.firstStage : settings.resetStagePos), settings);
    if (i == 1) stage.gameObject().SetTag(n.tag_FirstStage);
  }
}

GameObject& BuildCharacter(Scene& s, const game::GameSettings& settings) {
  namespace t = tuning;
  const auto& n = Names();
  // Lying on the first stage's band, clear of its frame, so that it settles in without touching wood.
  GameObject& character = SpriteObject(s, "Character", nullptr, kCharacterArt,
                                       settings.baseStage + Vector3{0.0f, t::kCharacterStartHeight, 0.0f}, kCharacter);
  character.SetTag(n.tag_MainCharacter);
  auto& body = character.AddComponent<engine::Rigidbody2D>();
  body.SetMass(t::kCharacterMass);
  body.SetGravityScale(t::kCharacterGravityScale);
  body.SetHorizontalDamping(t::kCharacterAirDrag);
  // Swept against the moving segments too: a hard landing moves more than a segment's width per step.
  body.SetContinuousCollision(true);
  body.SetAngularDamping(t::kCharacterAngularDamping);
  auto& collider = character.AddComponent<engine::CircleCollider2D>(t::kCharacterRadius);
  collider.SetFriction(t::kCharacterFriction);
  collider.SetBounciness(t::kCharacterBounciness);
  character.AddComponent<game::GO_CharacterMovement>();
  return character;
}

void BuildSea(Scene& s) {
  const auto& n = Names();
  constexpr float kWaterLine = -6.5f;
  constexpr float kWidth = 400.0f;
  GameObject& back = SpriteObject(s, n.nme_foreGroundSeaBack, nullptr, std::string(kArt) + "Sea/img_foregroundBackSea",
                                  {0.0f, kWaterLine - tuning::kSeaSurfaceInArt, 0.0f}, kBackSea, {kWidth, 12.0f});
  back.GetComponent<engine::SpriteRenderer>()->tileX = true;
  // The same water again below, upside down, so a view that follows a fallen character down still
  // shows sea under the surface.
  GameObject& deep =
      SpriteObject(s, "img_foregroundDeepSea", &back.transform(), std::string(kArt) + "Sea/img_foregroundBackSea",
                   {0.0f, -12.0f, 0.0f}, kBackSea, {kWidth, 12.0f});
  deep.GetComponent<engine::SpriteRenderer>()->tileX = true;
  deep.GetComponent<engine::SpriteRenderer>()->flipY = true;
  back.SetTag(n.tag_GameOverField);
  // The water: reaching it ends the game. It also holds up whoever falls in, so the character floats
  // and bobs at the surface behind the game-over page instead of sinking out of the world.
  constexpr float kWaterDepth = 4.0f;
  auto& water = back.AddComponent<engine::BoxCollider2D>(Vector2{kWidth, kWaterDepth});
  water.SetOffset({0.0f, tuning::kSeaSurfaceInArt - 0.2f - kWaterDepth * 0.5f});
  water.SetTrigger(true);
  auto& sea = back.AddComponent<engine::BuoyancyEffector2D>();
  sea.surfaceLevel = tuning::kSeaSurfaceInArt;
  sea.density = tuning::kSeaDensity;
  sea.linearDrag = tuning::kSeaDrag;
  sea.angularDrag = tuning::kSeaAngularDrag;
  sea.affectedTag = n.tag_MainCharacter;
  GameObject& front =
      SpriteObject(s, n.nme_foreGroundSeaFront, nullptr, std::string(kArt) + "Sea/img_foregroundFrontSea",
                   {0.0f, kWaterLine - 0.9f, 0.0f}, kFrontSea, {kWidth, 2.0f});
  front.GetComponent<engine::SpriteRenderer>()->tileX = true;
}

void BuildClouds(Scene& s) {
  const auto& n = Names();
  GameObject& clouds = Node(s, n.nme_foreGroundCloudPar, nullptr, {-30.0f, 0.0f, 0.0f});
  // A few clouds per set, spread over its 30 units; heights above the stages.
  struct Puff {
    float x, y;
    int art;
    float scale;
  };
  const Puff layouts[5][3] = {
      {{2, 9, 1, 1.3f}, {13, 14, 2, 0.9f}, {23, 6, 3, 1.0f}},  {{4, 12, 4, 1.1f}, {16, 7, 1, 0.8f}, {26, 16, 2, 1.2f}},
      {{1, 15, 3, 0.9f}, {11, 8, 4, 1.4f}, {21, 12, 1, 1.0f}}, {{6, 6, 2, 1.0f}, {17, 13, 3, 1.2f}, {27, 9, 4, 0.8f}},
      {{3, 11, 1, 0.9f}, {14, 16, 4, 1.0f}, {24, 7, 2, 1.3f}},
  };
  for (int set = 0; set < 5; ++set) {
    GameObject& cloudSet = Node(s, n.nme_CloudSet + std::to_string(set + 1), &clouds.transform(),
                                {static_cast<float>(set) * 30.0f, 0.0f, 0.0f});
    for (int i = 0; i < 3; ++i) {
      const Puff& p = layouts[set][i];
      GameObject& puff =
          SpriteObject(s, "Cloud" + std::to_string(i + 1), &cloudSet.transform(),
                       std::string(kArt) + "Clouds/img_cloud" + std::to_string(p.art), {p.x, p.y, 0.0f}, kClouds);
      puff.transform().SetLocalScale({p.scale * 1.6f, p.scale * 1.6f, 1.0f});
    }
  }
}

void BuildEffectsAndAim(Scene& s) {
  const auto& n = Names();
  GameObject& splash = Node(s, n.nme_ParticlesWaterSplash, nullptr, {-20.0f, -6.6f, 0.0f});
  auto& particles = splash.AddComponent<engine::ParticleEffect>();
  particles.sprite = engine::Resources::LoadSprite(std::string(kArt) + "Effects/img_droplet");
  particles.count = 30;
  particles.minSpeed = 3.0f;
  particles.maxSpeed = 8.5f;
  particles.spread = 35.0f;
  particles.lifetime = 1.0f;
  particles.size = 0.22f;
  particles.color = engine::Color::Hex(0xDFF4FF);
  particles.sortingOrder = kSplash;
  splash.AddComponent<engine::SpriteRenderer>();  // keeps the effect drawable in order with the world
  splash.AddComponent<game::Anim_WaterSplash>();

  // Aiming aids: placed by the character's controller; parked out of sight until then.
  const Vector3 parked{0.0f, -100.0f, 0.0f};
  GameObject& guide =
      SpriteObject(s, n.nme_GamePlayGuide, nullptr, std::string(kArt) + "Control/img_ControlGuide", parked, kAim);
  if (auto& art = guide.GetComponent<engine::SpriteRenderer>()->sprite)
    art->pivot = {0.5f, 0.0f};  // turns about its foot
  SpriteObject(s, n.nme_GamePlayGuideTutorial, nullptr, std::string(kArt) + "Control/img_ControlGuideTutorial", parked,
               kAim + 1);
  // A pause sign beside the character while the lesson waits with the game stopped.
  SpriteObject(s, "TutorialPauseMark", nullptr, std::string(kArt) + "Control/img_ControlPaused", parked, kAim + 2)
      .AddComponent<TutorialPauseMark>();
  GameObject& direction = SpriteObject(s, n.nme_GamePlayDirection, nullptr,
                                       std::string(kArt) + "Control/img_ControlDirection", parked, kAim - 1);
  auto* marker = direction.GetComponent<engine::SpriteRenderer>();
  if (marker->sprite) marker->sprite->pivot = {0.5f, 0.0f};  // grows upward from the press
  direction.AddComponent<game::Anim_AimCharge>().guide = &guide.transform();
}

void BuildCameras(Scene& s, GameObject& character) {
  const auto& n = Names();
  constexpr float kPortraitSize = 13.653333f;  // 15.36 units across a 9:16 screen
  GameObject& cameraObject = Node(s, "Main Camera", nullptr, {0.0f, 0.0f, -10.0f});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = kPortraitSize;
  camera.backgroundColor = engine::Color::Hex(0x8FD3F4);
  // The sky travels with the camera and fills its view, whatever the window's shape.
  SpriteObject(s, "img_sky", &cameraObject.transform(), std::string(kArt) + "Sky/img_sky", {0.0f, 0.0f, 10.0f}, kSky)
      .GetComponent<engine::SpriteRenderer>()
      ->fillView = true;

  // The follow camera aims at a point between the slingshot played from and the next one, kept on the
  // middle of the screen; the point moves smoothly itself, so no dead zone across.
  GameObject& focus = Node(s, "CameraFocus", nullptr, character.transform().Position());
  focus.AddComponent<CameraFocus>();
  GameObject& rig = Node(s, n.nme_Viewrig, nullptr, character.transform().Position());
  auto& framing = rig.AddComponent<engine::FramingTransposer>();
  framing.screenX = 0.5f;
  framing.screenY = 0.5f;
  framing.deadZoneWidth = 0.0f;
  framing.deadZoneHeight = 0.3f;  // shrinks to none once a game starts following the character
  framing.horizontalDamping = kFollowDamping;
  framing.verticalDamping = kFollowDamping;
  auto& virtualCamera = rig.AddComponent<engine::VirtualCamera>();
  virtualCamera.follow = &focus.transform();
  virtualCamera.lensOrthographicSize = kPortraitSize;
}

}  // namespace

Transform& BuildStage(Scene& s, Transform& parent, const std::string& name, Vector3 position,
                      const game::GameSettings& settings) {
  Transform& stage = Node(s, name, &parent, position).transform();
  AddStageBody(s, stage);
  AddStageRubber(s, stage, settings);
  AddStagePlatform(s, stage);
  return stage;
}

void BuildWorld(Scene& s) {
  // The stage layout follows the settings' defaults; the generator lays the pool out again at start.
  const game::GameSettings defaults;
  if (auto* physics = engine::PhysicsWorld::Current()) physics->SetGravity({0.0f, tuning::kGravity});
  BuildClouds(s);
  BuildSea(s);
  BuildStages(s, defaults);
  GameObject& character = BuildCharacter(s, defaults);
  BuildEffectsAndAim(s);
  BuildCameras(s, character);
}

}  // namespace scene
