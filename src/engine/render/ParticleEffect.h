#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class Sprite;

// A burst of particles from the object's position, on scaled time: speed spread within a cone, gravity,
// lifetime and fade. Particles live in world space (moving the object later does not drag them along);
// each is drawn as `sprite` (or a disc without one) of `size` world units times the object's scale, in
// `color` with its alpha fading to 0 over its life. Play() restarts the burst.
class ParticleEffect : public Component {
 public:
  using RegistryKind = ParticleEffect;  // the painter finds the world's renderers in the scene's list
  std::shared_ptr<Sprite> sprite;
  int count = 24;
  float minSpeed = 2.0f;
  float maxSpeed = 6.0f;
  float direction = 90.0f;  // degrees, 90 is up
  float spread = 60.0f;     // degrees either side
  float gravity = 9.81f;
  float lifetime = 0.9f;
  float size = 0.15f;
  Color color;
  int sortingOrder = 0;

  void Play();
  bool IsPlaying() const { return !particles_.empty(); }

  struct Particle {
    Vector2 position;
    Vector2 velocity;
    float age;
    float life;
    float size;
  };
  const std::vector<Particle>& Particles() const { return particles_; }
  // 1 at birth, falling linearly to 0 at the end of its life.
  static float Opacity(const Particle& p);
  void Update() override;

 private:
  std::vector<Particle> particles_;
};

}  // namespace engine
