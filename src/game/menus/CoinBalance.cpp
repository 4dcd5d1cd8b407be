/*
 * Listens to the store's field changes and copies each new coin value to the label, showing the
 * difference as a rising sign when it is positive. The subscription lasts from Start to OnDestroy,
 * so the label follows the balance even while its object is inactive. LateUpdate moves and fades
 * the sign for as long as gainSince_ is not negative, and EndGain puts it back at rest.
 */
#include "game/menus/CoinBalance.h"

#include <string>

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/persistence/GameData.h"

namespace game {

void CoinBalance::Start() {
  label_ = gameObject().GetComponent<engine::Text>();
  data_ = gameObject().scene().FindObjectOfType<GameData>();
  if (!data_ || !label_) return;
  shown_ = data_->GetInt(SavedFields::Coins);
  label_->SetText(std::to_string(shown_));
  data_->onFieldChanged.Subscribe(this, [this](const std::string& name, int value) {
    if (name == SavedFields::Coins.name) CoinsChanged(value);
  });
  if (gainSign) {
    signRect_ = gainSign->gameObject().GetComponent<engine::RectTransform>();
    gainSign->gameObject().SetActive(false);
  }
}

void CoinBalance::OnDisable() {
  // Ends a rise cut short by hiding, so the sign is back at its resting place when the object is
  // shown again.
  if (gainSince_ >= 0.0) EndGain();
}

void CoinBalance::OnDestroy() {
  // At a scene's end the store may go first; it then has no listeners left to drop.
  if (data_ && !data_->gameObject().IsDestroyed()) data_->onFieldChanged.Unsubscribe(this);
}

void CoinBalance::CoinsChanged(int coins) {
  // Going from 120 to 150 gives 30 and shows "+30"; a purchase gives a negative number and changes
  // only the label.
  const int gained = coins - shown_;
  shown_ = coins;
  label_->SetText(std::to_string(coins));
  if (gained <= 0 || !gainSign || !gameObject().ActiveInHierarchy()) return;
  if (gainSince_ >= 0.0) EndGain();  // a new rise starts from rest
  // The resting offsets are taken only after EndGain has restored them; taken in mid-rise, they
  // would make the sign creep upward with every gain.
  if (signRect_) {
    signMin_ = signRect_->offsetMin;
    signMax_ = signRect_->offsetMax;
  }
  gainSign->SetText("+" + std::to_string(gained));
  gainSign->color.a = 1.0f;
  gainSign->gameObject().SetActive(true);
  gainSince_ = engine::Time::UnscaledTime();
}

void CoinBalance::LateUpdate() {
  if (gainSince_ < 0.0) return;
  const double t = (engine::Time::UnscaledTime() - gainSince_) / kGainSeconds;
  if (t >= 1.0) {
    EndGain();
    return;
  }
  // After 1.2 of the 1.6 seconds t is 0.75, so the sign stands 45 pixels up and its alpha is 0.5.
  const float rise = kGainRise * static_cast<float>(t);
  if (signRect_) signRect_->SetOffsets({signMin_.x, signMin_.y + rise}, {signMax_.x, signMax_.y + rise});
  // Full for the first half, then fading out.
  gainSign->color.a = t < 0.5 ? 1.0f : static_cast<float>(2.0 * (1.0 - t));
}

void CoinBalance::EndGain() {
  gainSince_ = -1.0;
  if (signRect_) signRect_->SetOffsets(signMin_, signMax_);
  gainSign->gameObject().SetActive(false);
}

}  // namespace game
