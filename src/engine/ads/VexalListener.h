/*
 * Callbacks through which Vexal reports on its placements; it keeps plain pointers, so a listener
 * must be removed before it is destroyed.
 */
#pragma once

#include <string>

namespace engine::ads {

enum class VexalShowResult { Failed, Skipped, Finished };

// Notifications of the Vexal network for every placement.
class VexalListener {
 public:
  virtual ~VexalListener() = default;
  virtual void OnVexalAdsReady(const std::string& placementId) = 0;
  virtual void OnVexalAdsDidFinish(const std::string& placementId, VexalShowResult result) = 0;
  // Carries no separate placement id; the message names it.
  virtual void OnVexalAdsDidError(const std::string& message) = 0;
  virtual void OnVexalAdsDidStart(const std::string& placementId) = 0;
};

}  // namespace engine::ads
