/*
 * Keeps a button in step with what the ad manager can show. Each late update sets the dimming and
 * checks whether the message has run out; a press forwards the request first and only then puts up
 * the message. The deadline and the saved child states belong together: showing the message fills
 * both, and restoring clears both.
 */
#include "game/ads/VideoOffer.h"

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"

namespace game {

void VideoOffer::Bind(std::function<void()> request) {
  request_ = std::move(request);
  button_ = gameObject().GetComponent<engine::Button>();
  if (!button_) return;
  button_->AddListener([this] { Press(); });
  button_->AddRefusalListener([this] { Press(); });
}

void VideoOffer::Press() {
  const AdsManager* ads = AdsManager::SharedInstance();
  // Read before the request runs, because the request itself may change the answer.
  const bool available = ads && ads->CanShowRewardedVideo();
  if (request_) request_();
  if (!available) SayNoVideo();
}

void VideoOffer::LateUpdate() {
  if (const AdsManager* ads = AdsManager::SharedInstance(); ads && button_)
    button_->interactable = ads->CanShowRewardedVideo();
  if (SaysNoVideo() && engine::Time::UnscaledTime() >= messageUntil_) RestoreCaption();
}

void VideoOffer::OnDisable() {
  // Late updates stop while disabled, so the caption is put back now.
  if (SaysNoVideo()) RestoreCaption();
}

void VideoOffer::SayNoVideo() {
  if (!message) return;
  // Pressed at 10.0 and again at 11.0, the message stays until 13.0.
  messageUntil_ = engine::Time::UnscaledTime() + kMessageSeconds;
  if (!caption_.empty()) return;  // already saying it: only the time is longer
  for (engine::Transform* child : transform().Children()) {
    engine::GameObject& go = child->gameObject();
    if (&go == &message->gameObject()) continue;
    caption_.emplace_back(&go, go.ActiveSelf());
    go.SetActive(false);
  }
  message->SetText(kNoVideo);
  message->gameObject().SetActive(true);
}

void VideoOffer::RestoreCaption() {
  messageUntil_ = -1.0;
  if (message) message->gameObject().SetActive(false);
  for (auto& [go, active] : caption_) go->SetActive(active);
  caption_.clear();
}

}  // namespace game
