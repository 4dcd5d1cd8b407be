/*
 * Ties the networks to the scene: Create builds a lasting root object with a canvas and this
 * component, Update ticks the networks, and OnDestroy lets them go.
 */
#include "engine/ads/AdNetworksHost.h"

#include "engine/ads/AdNetworks.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ads {

AdNetworksHost::AdNetworksHost() = default;
AdNetworksHost::~AdNetworksHost() = default;

AdNetworksHost& AdNetworksHost::Create() {
  Engine& engine = Engine::Current();
  GameObject& go = engine.scene().CreateObject(kObjectName);
  go.DontDestroyOnLoad();
  Canvas& canvas = go.AddComponent<Canvas>();
  canvas.sortingOrder = kSortingOrder;
  canvas.expand = true;  // the advert and the banner keep their shape in any window
  AdNetworksHost& host = go.AddComponent<AdNetworksHost>();
  // The canvas is already in place here, because the networks build their widgets under this
  // object at once.
  host.networks_ = std::make_shared<AdNetworks>(engine, go);
  return host;
}

void AdNetworksHost::Update() {
  if (networks_) networks_->Tick();
}

void AdNetworksHost::OnDestroy() { networks_.reset(); }

}  // namespace engine::ads
