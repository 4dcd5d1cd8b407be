#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine::ads {

// How one simulated network behaves.
struct NetworkSettings {
  bool supported = true;    // the network runs on this device
  bool initialises = true;  // initialising it succeeds
  double fill = 0.9;        // probability that a load fills
  float loadSecondsMin = 1.0f;
  float loadSecondsMax = 3.0f;
};

enum class AdKind { Interstitial, Rewarded, Banner };

// Settings of the four simulated networks. New networks copy Defaults(); tests change them directly.
struct AdsSettings {
  NetworkSettings chartboost;
  NetworkSettings appLovin;
  NetworkSettings adMob;
  NetworkSettings vexal;
  float rewardedSeconds = 5.0f;            // a rewarded video completes only when watched this long
  float interstitialSeconds = 5.0f;        // an interstitial ends by itself after this long
  float interstitialClosableAfter = 2.0f;  // and can be closed from then on
  float rewardedFailsAfter = 0.0f;         // a rewarded video breaks off with an error this long in (0: never)
  float vexalRetrySeconds = 30.0f;         // a Vexal placement without fill loads again after this long
  std::uint32_t seed = 1;                  // the networks' own random numbers (fill, load times)
  // The placements configured for the game on the Vexal network and what they hold.
  std::map<std::string, AdKind> vexalPlacements{
      {"InterstitialVideo", AdKind::Interstitial}, {"rewardedVideo", AdKind::Rewarded}, {"Banner", AdKind::Banner}};

  static AdsSettings& Defaults();

  NetworkSettings& Network(const std::string& name);  // "Chartboost", "AppLovin", "AdMob", "Vexal"
  void SetFill(double probability);                   // every network
  void SetLoadSeconds(float min, float max);          // every network
  // No network has anything to show: loads never fill and Vexal is not supported.
  void DisableAll();

  // The program's settings: `ads.json` in the data folder named on the command line (or the default
  // one) when present, then the command line's fill (when 0 to 1), no-ads switch and seed. Returns what
  // was wrong with the file, which is then ignored.
  std::optional<std::string> Configure(const std::string& commandLineDataDir, double fillOption, bool noAds,
                                       std::uint32_t randomSeed);

  // Reads an ads.json file over these settings, for example
  //   {"fill": 0.9, "loadSeconds": [1, 3], "rewardedSeconds": 5, "interstitialSeconds": 5,
  //    "interstitialClosableAfter": 2, "rewardedFailsAfter": 0, "vexalRetrySeconds": 30, "seed": 1,
  //    "networks": {"Vexal": {"supported": true, "initialises": true, "fill": 0.5, "loadSeconds": 2}}}
  // where every member is optional, "fill" and "loadSeconds" at the top apply to all four networks and
  // "networks" (Chartboost, AppLovin, AdMob, Vexal) overrides them per network. Returns the reason when the file cannot
  // be used; the settings are then unchanged. The file is read as engine::FileReader reads settings.
  std::optional<std::string> LoadFile(const std::filesystem::path& file);
  // The same for the file's text.
  std::optional<std::string> LoadText(const std::string& text);
};

}  // namespace engine::ads
