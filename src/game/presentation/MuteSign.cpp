/*
 * Shows or hides the sign from two inputs. The saved switches are read at the start and again
 * whenever the store reports a change to either, while the audio system's mute is polled every
 * frame. LateUpdate combines them and touches the sign only when its state changes.
 */
#include "game/presentation/MuteSign.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/persistence/GameData.h"

namespace game {

void MuteSign::Start() {
  sign_ = gameObject().GetComponent<engine::Image>();
  // An image wins where the object has both.
  if (!sign_) sign_ = gameObject().GetComponent<engine::Text>();
  data_ = gameObject().scene().FindObjectOfType<GameData>();
  // Without a store switchesOff_ stays false, so only the audio system's mute can show the sign.
  if (!data_) return;
  // Captures `this`, and a copy stays in the store's listener, so OnDestroy has to unsubscribe.
  auto readSwitches = [this] {
    switchesOff_ = data_->GetInt(SavedFields::isSoundsOn) == 0 && data_->GetInt(SavedFields::isMusicOn) == 0;
  };
  readSwitches();
  data_->onFieldChanged.Subscribe(this, [readSwitches](const std::string& name, int) {
    if (name == SavedFields::isSoundsOn.name || name == SavedFields::isMusicOn.name) readSwitches();
  });
  LateUpdate();
}

void MuteSign::OnDestroy() {
  // At a scene's end the store may go first; it then has no listeners left to drop.
  if (data_ && !data_->gameObject().IsDestroyed()) data_->onFieldChanged.Unsubscribe(this);
}

void MuteSign::LateUpdate() {
  const engine::AudioSystem* audio = engine::AudioSystem::Current();
  const bool muted = (switchesOff_ && !onlyTheKey) || (audio && audio->Muted());
  if (sign_ && sign_->Enabled() != muted) sign_->SetEnabled(muted);
}

}  // namespace game
