/*
 * Turns a reward outcome into its log name; a value outside the enum also reads as "Failed".
 */
#include "game/ads/AdStatus.h"

namespace game {

std::string AdStatusName(AdStatus status) {
  switch (status) {
    case AdStatus::Shown:
      return "Shown";
    case AdStatus::Skipped:
      return "Skipped";
    case AdStatus::Completed:
      return "Completed";
    case AdStatus::Failed:
      return "Failed";
  }
  return "Failed";
}

}  // namespace game
