#pragma once

#include <string>

namespace engine::ads {

// A component that takes the AppLovin network's event texts; the network delivers them on the main
// thread to the components of the scene object it was given by name.
class AppLovinEventReceiver {
 public:
  virtual ~AppLovinEventReceiver() = default;
  virtual void onAppLovinEventReceived(const std::string& ev) = 0;
};

}  // namespace engine::ads
