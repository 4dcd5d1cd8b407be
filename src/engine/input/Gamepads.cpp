/*
 * Translates SDL controller events into named button and axis changes for InputSystem. Handle
 * opens and closes pads as they come and go, and Button and Axis record per pad what is in use, so
 * that Close can undo it. CloseAll also runs from the destructor and still sends releases, so the
 * InputSystem has to outlive this object.
 */
#include "engine/input/Gamepads.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/device/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {

bool Gamepads::Handle(const SDL_Event& e) {
  switch (e.type) {
    // The which field is a device index on arrival but an instance id on removal, hence Open and
    // Close take different numbers.
    case SDL_CONTROLLERDEVICEADDED:
      Open(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto pad = pads_.find(e.cbutton.which);
      const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
      if (pad != pads_.end() && name) Button(pad->second, name, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto pad = pads_.find(e.caxis.which);
      const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
      // Raw values run from -32768 to 32767, so the lowest would land just below -1.
      if (pad != pads_.end() && name) Axis(pad->second, name, std::max(-1.0f, e.caxis.value / 32767.0f));
      return true;
    }
    default:
      return false;
  }
}

void Gamepads::Open(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Error(std::string("A game controller could not be opened: ") + SDL_GetError());
    return;
  }
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (pads_.count(id)) {  // reported twice: keep the first
    // SDL counts opens of one device, so this gives back the second open only.
    SDL_GameControllerClose(controller);
    return;
  }
  pads_[id].controller = controller;
  const char* name = SDL_GameControllerName(controller);
  Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

void Gamepads::Close(int instanceId) {
  const auto it = pads_.find(instanceId);
  if (it == pads_.end()) return;
  Pad& pad = it->second;
  // Loops over a copy because Button erases from pad.held.
  for (const std::string& name : std::set<std::string>(pad.held)) Button(pad, name, false);
  for (const std::string& name : std::set<std::string>(pad.axes)) Axis(pad, name, 0.0f);
  SDL_GameControllerClose(pad.controller);
  pads_.erase(it);
  Log::Info("Game controller disconnected");
}

void Gamepads::CloseAll() {
  while (!pads_.empty()) Close(pads_.begin()->first);
}

void Gamepads::Button(Pad& pad, const std::string& name, bool down) {
  if (down ? !pad.held.insert(name).second : !pad.held.erase(name)) return;
  int& count = holding_[name];
  count += down ? 1 : -1;
  // With two pads on one button the count goes 1, 2, 1, 0, and only the first 1 and the 0 are
  // passed on.
  if (down ? count == 1 : count == 0) input_.PadButton(name, down);
}

void Gamepads::Axis(Pad& pad, const std::string& name, float value) {
  if (value == 0.0f)
    pad.axes.erase(name);
  else
    pad.axes.insert(name);
  input_.PadAxis(name, value);
}

}  // namespace engine
