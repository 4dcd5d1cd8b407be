#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace engine::ads {

class AdNetworks;

// The component that carries the simulated networks in the scene: on the root object "AdNetworks",
// with the top canvas, kept across scene loads, ticking them every frame.
class AdNetworksHost : public Component {
 public:
  static constexpr const char* kObjectName = "AdNetworks";
  static constexpr int kSortingOrder = 1000;  // above every canvas of the game

  AdNetworksHost();
  ~AdNetworksHost() override;
  void Update() override;
  void OnDestroy() override;

  const std::shared_ptr<AdNetworks>& Networks() const { return networks_; }
  // Makes the host in the running engine's scene.
  static AdNetworksHost& Create();

 private:
  std::shared_ptr<AdNetworks> networks_;
};

}  // namespace engine::ads
