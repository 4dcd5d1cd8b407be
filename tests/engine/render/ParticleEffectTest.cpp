/*
 * Checks a particle burst from launch to death: its cone and speed range, gravity, fading, and
 * standing still when time stops. The fixture loads a scene with one effect and runs a frame; each
 * test then calls Play() and inspects the particles, mostly after stepping more frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/render/ParticleEffect.h"

using engine::Engine;
using engine::ParticleEffect;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Particles : public ::testing::Test {
 protected:
  Particles() {
    engine.RegisterScene("Splash", [this](engine::Scene& s) {
      engine::GameObject& go = s.CreateObject("Splash");
      go.transform().SetPosition({3, 1, 0});
      effect = &go.AddComponent<ParticleEffect>();
      effect->count = 40;
      effect->minSpeed = 2.0f;
      effect->maxSpeed = 4.0f;
      effect->direction = 90.0f;
      effect->spread = 30.0f;
      effect->lifetime = 1.0f;
    });
    engine.LoadScene("Splash");
    engine.Frame(kFrame);
  }
  Engine engine;
  ParticleEffect* effect = nullptr;
};

TEST_F(Particles, ABurstLeavesWithinTheConeAndSpeedRange) {
  effect->Play();
  ASSERT_EQ(effect->Particles().size(), 40u);
  for (const auto& p : effect->Particles()) {
    EXPECT_FLOAT_EQ(p.position.x, 3.0f);
    EXPECT_FLOAT_EQ(p.position.y, 1.0f);
    const float speed = p.velocity.Length();
    EXPECT_GE(speed, 2.0f - 1e-4f);
    EXPECT_LE(speed, 4.0f + 1e-4f);
    // The spread reaches 30 degrees to either side of the 90-degree direction, giving 60 to 120.
    const float angle = std::atan2(p.velocity.y, p.velocity.x) * engine::Mathf::Rad2Deg;
    EXPECT_GE(angle, 60.0f - 1e-3f);
    EXPECT_LE(angle, 120.0f + 1e-3f);
  }
  EXPECT_TRUE(effect->IsPlaying());
}

TEST_F(Particles, GravityPullsThemDownAndTheyFadeAndDieWithinTheirLifetime) {
  effect->Play();
  // A copy, so the launch velocities stay available while the frames change the live particles.
  const auto start = effect->Particles();
  for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
  ASSERT_EQ(effect->Particles().size(), start.size()) << "none dies before three quarters of its life";
  for (std::size_t i = 0; i < start.size(); ++i) {
    const auto& p = effect->Particles()[i];
    // Half a second of gravity takes about 4.9 off the upward speed. Matching by index works
    // because no particle has been removed yet.
    EXPECT_NEAR(p.velocity.y, start[i].velocity.y - 9.81f * 0.5f, 0.05f);
    EXPECT_LT(ParticleEffect::Opacity(p), 1.0f);
    EXPECT_GT(ParticleEffect::Opacity(p), 0.0f);
  }
  // 61 frames in all, just over the one-second lifetime, so even the longest-lived particle is
  // gone.
  for (int i = 0; i < 31; ++i) engine.Frame(kFrame);
  EXPECT_FALSE(effect->IsPlaying());
}

TEST_F(Particles, FreezeWhileTimeIsStopped) {
  effect->Play();
  engine::Time::SetTimeScale(0.0f);
  // Two seconds of frames, twice the lifetime, would have ended the burst if time were running.
  for (int i = 0; i < 120; ++i) engine.Frame(kFrame);
  ASSERT_EQ(effect->Particles().size(), 40u);
  EXPECT_FLOAT_EQ(effect->Particles()[0].position.y, 1.0f);
  EXPECT_FLOAT_EQ(effect->Particles()[0].age, 0.0f);
}

}  // namespace
