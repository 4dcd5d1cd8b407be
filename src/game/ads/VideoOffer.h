#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

// A button that asks for a rewarded video. It is dimmed while no network could show one; pressed then,
// it still makes its request (which keeps the request's own rules) and says "No video available" in
// place of its caption for a moment.
class VideoOffer : public engine::Component {
 public:
  static constexpr const char* kNoVideo = "No video available";
  static constexpr double kMessageSeconds = 2.0;

  // The label that says there is no video, a hidden child of the button (set by the scene).
  engine::Text* message = nullptr;

  // Makes `request` what a press of this object's button does, dimmed or not.
  void Bind(std::function<void()> request);
  bool SaysNoVideo() const { return messageUntil_ >= 0.0; }

  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Press();
  void SayNoVideo();
  void RestoreCaption();

  std::function<void()> request_;
  engine::Button* button_ = nullptr;
  double messageUntil_ = -1.0;                                 // unscaled time; negative while the caption shows
  std::vector<std::pair<engine::GameObject*, bool>> caption_;  // the button's other children as they were
};

}  // namespace game
