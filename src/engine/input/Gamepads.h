#pragma once

#include <map>
#include <set>
#include <string>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class InputSystem;

// The game controllers plugged in while the window runs, through SDL's game controller API: each is
// opened when it arrives and closed when it leaves, and their buttons and axes reach the input by name
// as if from one pad (a button is down while any pad holds it). A pad that leaves lets go of what it
// held.
class Gamepads {
 public:
  explicit Gamepads(InputSystem& input) : input_(input) {}
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;
  ~Gamepads() { CloseAll(); }

  // Handles a controller event; false for any other event.
  bool Handle(const SDL_Event& e);
  void CloseAll();
  int Count() const { return static_cast<int>(pads_.size()); }

 private:
  struct Pad {
    _SDL_GameController* controller = nullptr;
    std::set<std::string> held;
    std::set<std::string> axes;  // axes away from rest
  };
  void Open(int deviceIndex);
  void Close(int instanceId);
  void Button(Pad& pad, const std::string& name, bool down);
  void Axis(Pad& pad, const std::string& name, float value);

  InputSystem& input_;
  std::map<int, Pad> pads_;             // by joystick instance id
  std::map<std::string, int> holding_;  // how many pads hold each button
};

}  // namespace engine
