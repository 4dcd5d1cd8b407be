/*
 * Simulates a burst of particles: Play() replaces the old burst with a new one, and Update()
 * moves, ages and drops its particles until none are left.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include <random>

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Effects draw from their own generator so that a splash never shifts the game's random sequence.
std::mt19937& Generator() {
  // The fixed seed gives the same sequence on every run; all effects share it.
  static std::mt19937 generator(0x5eed);
  return generator;
}

float Range(float lo, float hi) {
  // Equal bounds give a constant without using up a random number.
  if (hi <= lo) return lo;
  return std::uniform_real_distribution<float>(lo, hi)(Generator());
}

}  // namespace

void ParticleEffect::Play() {
  particles_.clear();
  const Vector2 origin = transform().Position().xy();
  const float scale = std::abs(transform().LossyScale().x);
  for (int i = 0; i < count; ++i) {
    // With the defaults, 90 give or take 60 degrees: headings from 30 to 150.
    const float angle = (direction + Range(-spread, spread)) * Mathf::Deg2Rad;
    const float speed = Range(minSpeed, maxSpeed);
    particles_.push_back({origin,
                          {std::cos(angle) * speed, std::sin(angle) * speed},
                          0.0f,
                          lifetime * Range(0.75f, 1.0f),
                          size * scale});
  }
}

void ParticleEffect::Update() {
  if (particles_.empty()) return;
  const float dt = Time::DeltaTime();
  for (Particle& p : particles_) {
    // Velocity changes before position, so this frame's gravity already counts in this frame's
    // move.
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    p.age += dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

float ParticleEffect::Opacity(const Particle& p) {
  // Age 0.3 of life 0.9 gives about 0.67; a zero life must not reach the division.
  return p.life > 0.0f ? Mathf::Clamp01(1.0f - p.age / p.life) : 0.0f;
}

}  // namespace engine
