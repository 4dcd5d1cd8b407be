/*
 * Shows one full-screen advert at a time and reports how it ended. Show stores the timings and the
 * callback, Tick ends the advert or redraws it, and the close button goes through Close. These
 * paths all finish in End, which hides the overlay and calls back once. The times passed in must
 * come from the same clock, because everything is measured from startedAt_.
 */
#include "engine/ads/AdOverlay.h"

#include <cmath>

#include "engine/device/Log.h"
#include "engine/loop/Time.h"
#include "engine/render/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ads {

namespace {

constexpr Color kBackdrop = Color::Hex(0x0B1724, 0.94f);
constexpr Color kPanel = Color::Hex(0xFFFFFF);
constexpr Color kInk = Color::Hex(0x16324F);
constexpr Color kMuted = Color::Hex(0x5C6B7A);
constexpr Color kClose = Color::Hex(0xE53935);
constexpr Color kTrack = Color::Hex(0xD5DEE7);
constexpr Color kPlayed = Color::Hex(0x2EC25B);
constexpr Vector2 kPictureAt{0.0f, 20.0f};
constexpr Vector2 kPictureSize{880.0f, 550.0f};
constexpr float kTrackWidth = 800.0f;
constexpr float kPictureBob = 10.0f;   // reference pixels up and down
constexpr double kPictureCycle = 1.6;  // seconds
constexpr double kPi = 3.14159265358979;

// Makes a child object with a fixed size, placed relative to one anchor point of its parent.
GameObject& Widget(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject& go = parent.scene().CreateObject(name, &parent.transform());
  go.AddComponent<RectTransform>().Place(anchor, position, size);
  return go;
}

Text& Label(GameObject& parent, const std::string& name, Vector2 position, Vector2 size, int fontSize, Color color) {
  GameObject& go = Widget(parent, name, {0.5f, 0.5f}, position, size);
  Text& text = go.AddComponent<Text>("", fontSize);
  text.color = color;
  return text;
}

}  // namespace

AdOverlay::AdOverlay(GameObject& canvas) {
  root_ = &canvas.scene().CreateObject(kRootName, &canvas.transform());
  root_->AddComponent<RectTransform>().Stretch();
  root_->AddComponent<Image>(nullptr, kBackdrop);  // blocks the pointer from the game beneath

  GameObject& panel = Widget(*root_, "img_AdPanel", {0.5f, 0.5f}, {0.0f, 60.0f}, {960.0f, 1240.0f});
  panel.AddComponent<Image>(Resources::LoadSprite("Images/UI/Etc/img_panelPlain"), kPanel);
  Label(panel, "txt_AdTitle", {0.0f, 520.0f}, {900.0f, 100.0f}, 72, kInk).SetText("Advertisement");
  networkLabel_ = &Label(panel, "txt_AdNetwork", {0.0f, 420.0f}, {900.0f, 80.0f}, 48, kMuted);
  GameObject& picture = Widget(panel, "img_AdSample", {0.5f, 0.5f}, kPictureAt, kPictureSize);
  picture.AddComponent<Image>(Resources::LoadSprite("Images/UI/Etc/img_adSample")).preserveAspect = true;
  picture_ = picture.GetComponent<RectTransform>();
  GameObject& track = Widget(panel, "img_AdProgress", {0.5f, 0.5f}, {0.0f, -290.0f}, {kTrackWidth, 22.0f});
  track.AddComponent<Image>(nullptr, kTrack);
  GameObject& played = track.scene().CreateObject("img_AdProgressFill", &track.transform());
  progress_ = &played.AddComponent<RectTransform>();
  // Both anchors sit on the track's left edge, so the right offset alone sets the width of the
  // bar.
  progress_->anchorMin = {0.0f, 0.0f};
  progress_->anchorMax = {0.0f, 1.0f};
  progress_->SetOffsets({0.0f, 0.0f}, {0.0f, 0.0f});
  played.AddComponent<Image>(nullptr, kPlayed);
  countdown_ = &Label(panel, "txt_AdCountdown", {0.0f, -380.0f}, {900.0f, 90.0f}, 54, kInk);

  GameObject& close = Widget(panel, kCloseButtonName, {0.5f, 0.5f}, {0.0f, -520.0f}, {560.0f, 140.0f});
  close.AddComponent<Image>(Resources::LoadSprite("Images/UI/Etc/img_buttonPlain"), kClose);
  close_ = &close.AddComponent<Button>();
  close_->cancelShortcut = true;
  // The listener captures this, so the overlay must outlive any click on its button.
  close_->AddListener([this] { Close(Time::UnscaledTime()); });
  closeLabel_ = &Label(close, kCloseLabelName, {0.0f, 0.0f}, {540.0f, 120.0f}, 56, Color::Hex(0xFFFFFF));

  root_->SetActive(false);
}

// Returns false while another advert is up, and for banners; the running advert is then untouched
// and onEnd is never called.
bool AdOverlay::Show(const std::string& network, AdKind kind, double now, const AdsSettings& settings,
                     std::function<void(AdEnd)> onEnd) {
  if (showing_ || kind == AdKind::Banner) return false;
  showing_ = true;
  network_ = network;
  kind_ = kind;
  startedAt_ = now;
  const bool rewarded = kind == AdKind::Rewarded;
  length_ = rewarded ? settings.rewardedSeconds : settings.interstitialSeconds;
  closableAfter_ = rewarded ? 0.0f : settings.interstitialClosableAfter;
  // Zero means no failure. With a 15 s video, a setting of 5 breaks it off after 5 s, while 20
  // lies past the end and becomes 0.
  failsAfter_ = rewarded && settings.rewardedFailsAfter < length_ ? settings.rewardedFailsAfter : 0.0f;
  onEnd_ = std::move(onEnd);
  networkLabel_->SetText(network);
  root_->SetActive(true);
  Log::Info("Ads: " + network + (rewarded ? " shows a rewarded video" : " shows an interstitial"));
  // Fills in the texts and the bar now, so the first picture does not show those of the last
  // advert.
  Refresh(now);
  return true;
}

float AdOverlay::SecondsLeft(double now) const {
  if (!showing_) return 0.0f;
  const double left = startedAt_ + length_ - now;
  return left > 0.0 ? static_cast<float>(left) : 0.0f;
}

// The tiny margin lets the button open on the exact second despite rounding in the sums.
bool AdOverlay::Closable(double now) const { return showing_ && now + 1e-9 >= startedAt_ + closableAfter_; }

void AdOverlay::Refresh(double now) {
  const float secondsLeft = SecondsLeft(now);
  // An advert of no length counts as fully played, which avoids a division by zero.
  const float played = length_ > 0.0f ? 1.0f - secondsLeft / length_ : 1.0f;
  progress_->SetOffsets({0.0f, 0.0f}, {kTrackWidth * played, 0.0f});
  // One full sine wave per cycle, starting at rest: 0.4 s in, a quarter of 1.6 s, the picture is
  // 10 pixels up.
  const float bob = kPictureBob * static_cast<float>(std::sin(2.0 * kPi * (now - startedAt_) / kPictureCycle));
  picture_->Place({0.5f, 0.5f}, {kPictureAt.x, kPictureAt.y + bob}, kPictureSize);
  // Rounds up, so 4.2 s left reads 5 and 0 appears only at the end; the small subtraction keeps
  // 5.0000005 from reading 6.
  const int left = static_cast<int>(std::ceil(secondsLeft - 1e-6f));
  if (kind_ == AdKind::Rewarded) {
    countdown_->SetText("Reward in " + std::to_string(left) + " s");
    closeLabel_->SetText("Skip");
    // Set each time because an earlier interstitial may have left the shared button disabled.
    close_->interactable = true;
    return;
  }
  countdown_->SetText("Ad ends in " + std::to_string(left) + " s");
  const bool closable = Closable(now);
  close_->interactable = closable;
  // Started at 10 and closable after 5, at 12.5 there are 2.5 s to wait, shown as "Close in 3".
  const double wait = startedAt_ + closableAfter_ - now;
  closeLabel_->SetText(closable ? "Close" : "Close in " + std::to_string(static_cast<int>(std::ceil(wait - 1e-6))));
}

void AdOverlay::Tick(double now) {
  if (!showing_) return;
  // Tested before the failure, so a late frame that passes both moments counts as watched to the
  // end.
  if (SecondsLeft(now) <= 0.0f) {
    End(AdEnd::Completed);
    return;
  }
  if (failsAfter_ > 0.0f && now + 1e-9 >= startedAt_ + failsAfter_) {
    End(AdEnd::Failed);
    return;
  }
  Refresh(now);
}

void AdOverlay::Close(double now) {
  if (!showing_) return;
  // A click after the time ran out but before the next Tick still counts as completed, not
  // skipped.
  if (SecondsLeft(now) <= 0.0f) {
    End(AdEnd::Completed);
    return;
  }
  if (!Closable(now)) return;
  End(AdEnd::Skipped);
}

// The state is cleared and the overlay hidden before the callback runs, so the callback may show
// the next advert.
void AdOverlay::End(AdEnd end) {
  showing_ = false;
  root_->SetActive(false);
  const char* how = end == AdEnd::Completed ? " advert watched to its end"
                    : end == AdEnd::Skipped ? " advert closed early"
                                            : " advert broke off with a playback error";
  Log::Info("Ads: " + network_ + how);
  // Moved to a local first: a Show inside the callback stores its own onEnd_, which must not
  // replace the function being run or be wiped afterwards.
  auto done = std::move(onEnd_);
  onEnd_ = nullptr;
  if (done) done(end);
}

}  // namespace engine::ads
