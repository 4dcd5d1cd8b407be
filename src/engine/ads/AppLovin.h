#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/ads/AdSlot.h"

namespace engine {
class MainThreadQueue;
}

namespace engine::ads {

class AdNetworks;

// The simulated AppLovin network: a preloaded interstitial and a rewarded ("incentivised")
// interstitial. Its events are texts that its own thread hands to the main thread, which delivers them
// to the scene object named by SetUnityAdListener (see AppLovinEventReceiver). Nothing works before
// InitializeSdk.
//
// Texts: "LOADEDINTER", "LOADINTERFAILED", "DISPLAYEDINTER", "HIDDENINTER", "LOADEDREWARDED",
// "LOADREWARDEDFAILED", "DISPLAYEDREWARDED", "REWARDAPPROVEDINFO|<amount>|coins", "USERCLOSEDEARLY",
// "HIDDENREWARDED".
class AppLovin {
 public:
  AppLovin(AdNetworks& hub, MainThreadQueue& mainThread);
  ~AppLovin();
  static AppLovin& Instance();

  void SetSdkKey(const std::string& key);
  void InitializeSdk();
  bool Initialized() const { return initialized_; }
  void SetUnityAdListener(const std::string& objectName);
  const std::string& ListenerName() const { return listener_; }

  bool HasPreloadedInterstitial() const { return interstitial_.Ready(); }
  void PreloadInterstitial();
  void ShowInterstitial();
  bool IsIncentInterstitialReady() const { return rewarded_.Ready(); }
  void LoadIncentInterstitial();
  void ShowRewardedInterstitial();

  void Tick(double now);
  // Waits until the network's thread has handed every event so far to the main thread.
  void Flush();
  // Sends an event text as the network would (tests use it for texts the network may send). The
  // network's thread hands it to the main thread, which delivers it in its next frame.
  void Emit(const std::string& ev);

 private:
  struct Worker;
  void Deliver(const std::string& ev);

  AdNetworks& hub_;
  bool initialized_ = false;
  std::string sdkKey_;
  std::string listener_;
  AdSlot interstitial_;
  AdSlot rewarded_;
  std::shared_ptr<bool> alive_;
  std::unique_ptr<Worker> worker_;
};

}  // namespace engine::ads
