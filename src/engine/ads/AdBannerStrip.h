#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace engine::ads {

// The banner of the simulated networks: a strip across the bottom of the screen with the name of the
// network whose banner shows (the one shown last, while several are visible). It takes the pointer.
class AdBannerStrip {
 public:
  static constexpr float kHeight = 130.0f;  // reference pixels of the 1080 x 1920 canvas

  explicit AdBannerStrip(GameObject& canvas);
  void SetVisible(const std::string& network, bool visible);
  // The network whose banner is on screen, or "".
  std::string Visible() const { return visible_.empty() ? std::string() : visible_.back(); }

 private:
  void Refresh();

  GameObject* root_ = nullptr;
  Text* label_ = nullptr;
  std::vector<std::string> visible_;  // in the order they were shown
  std::string shown_;
};

}  // namespace engine::ads
