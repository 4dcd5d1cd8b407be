/*
 * Works out once per frame whether the music should be held and passes that to the audio sources
 * under its object, touching only those whose state differs.
 */
#include "game/presentation/MusicPause.h"

#include "engine/audio/AudioSource.h"
#include "engine/device/Device.h"
#include "engine/scene/GameObject.h"

namespace game {

// Without a pause page, the window's focus alone decides.
bool MusicPause::Held() const { return !engine::Device::HasFocus() || (pausePage && pausePage->ActiveInHierarchy()); }

void MusicPause::LateUpdate() {
  const bool held = Held();
  for (engine::AudioSource* music : gameObject().GetComponentsInChildren<engine::AudioSource>())
    if (music->IsPaused() != held) music->SetPaused(held);
}

}  // namespace game
