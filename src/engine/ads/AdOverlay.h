#pragma once

#include <functional>
#include <string>

#include "engine/ads/AdsSettings.h"

namespace engine {
class GameObject;
class Text;
class Button;
class RectTransform;
}  // namespace engine

namespace engine::ads {

// How an advert went: watched to its end, closed early, or broken off by a playback error.
enum class AdEnd { Completed, Skipped, Failed };

// The full-screen advert of the simulated networks, over everything else and taking the pointer:
// "Advertisement", the network's name, a sample picture that moves as a video would, a progress bar
// that fills as it plays, a countdown and a close button. A rewarded video completes only when watched
// to its end (closing earlier skips it); an interstitial can be closed once it has shown for a while and
// ends by itself. A rewarded video may be set to break off with an error part way. One advert shows at
// a time.
class AdOverlay {
 public:
  // The overlay's object names, which the bot reads and clicks.
  static constexpr const char* kRootName = "AdOverlay";
  static constexpr const char* kCloseButtonName = "btn_AdClose";
  static constexpr const char* kCloseLabelName = "txt_AdClose";

  // Builds the (hidden) widgets under `canvas`.
  explicit AdOverlay(GameObject& canvas);

  bool Showing() const { return showing_; }
  // False (and nothing shown) while another advert is on screen.
  bool Show(const std::string& network, AdKind kind, double now, const AdsSettings& settings,
            std::function<void(AdEnd)> onEnd);
  void Tick(double now);
  // The close button: skips a rewarded video, ends a closable interstitial; ignored otherwise.
  void Close(double now);

  const std::string& Network() const { return network_; }
  AdKind Kind() const { return kind_; }
  float SecondsLeft(double now) const;
  bool Closable(double now) const;

 private:
  void Refresh(double now);
  void End(AdEnd end);

  GameObject* root_ = nullptr;
  RectTransform* picture_ = nullptr;
  RectTransform* progress_ = nullptr;  // the fill of the progress bar
  Text* networkLabel_ = nullptr;
  Text* countdown_ = nullptr;
  Text* closeLabel_ = nullptr;
  Button* close_ = nullptr;
  bool showing_ = false;
  std::string network_;
  AdKind kind_ = AdKind::Interstitial;
  double startedAt_ = 0.0;
  float length_ = 0.0f;
  float closableAfter_ = 0.0f;
  float failsAfter_ = 0.0f;  // 0: plays to its end
  std::function<void(AdEnd)> onEnd_;
};

}  // namespace engine::ads
