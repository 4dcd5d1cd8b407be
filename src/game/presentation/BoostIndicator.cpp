/*
 * Shows the plate or the offer by the saved AdisCharUpg field, read once in Start and then
 * followed through the store's change notices. While the plate is active, LateUpdate copies the
 * text of the main countdown label, so no second timer is needed.
 */
#include "game/presentation/BoostIndicator.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/core/GameAssets.h"
#include "game/persistence/GameData.h"

namespace game {

void BoostIndicator::Start() {
  Game = gameObject().scene().FindObjectOfType<GameAssets>();
  data_ = Game ? Game->data : nullptr;
  if (!data_) return;
  Show(data_->GetInt(SavedFields::AdisCharUpg) == 1);
  // The listener captures this, so OnDestroy has to unsubscribe it.
  data_->onFieldChanged.Subscribe(this, [this](const std::string& name, int value) {
    if (name == SavedFields::AdisCharUpg.name) Show(value == 1);
  });
}

void BoostIndicator::OnDestroy() {
  // At a scene's end the store may go first; it then has no listeners left to drop.
  if (data_ && !data_->gameObject().IsDestroyed()) data_->onFieldChanged.Unsubscribe(this);
}

void BoostIndicator::Show(bool running) {
  if (plate) plate->SetActive(running);
  if (offer) offer->SetActive(!running);
}

void BoostIndicator::LateUpdate() {
  if (plate && plate->ActiveSelf() && countdown && Game->lbl_PassiveCountdown)
    countdown->SetText(Game->lbl_PassiveCountdown->GetText());
}

}  // namespace game
