#include "engine/input/InputSystem.h"

#include "engine/loop/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine {

InputSystem* InputSystem::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetSubsystem<InputSystem>() : nullptr;
}

void InputSystem::Click(std::string nameOrPath, std::function<void(bool)> onResult) {
  Inject({EventType::Click, {}, std::move(nameOrPath), std::move(onResult)});
}

void InputSystem::InputPhase() {
  wentDown_ = false;
  cameUp_ = false;
  keysDown_.clear();
  // Events injected while these are handled (by a listener) belong to the next frame.
  std::deque<Event> events;
  events.swap(pending_);
  for (Event& e : events) Handle(e);
}

void InputSystem::Handle(Event& e) {
  UiSystem* ui = UiSystem::Current();
  switch (e.type) {
    // One finger: a press while it is down, or a release while it is up (the mouse and Space together),
    // only moves it.
    case EventType::PointerDown:
      position_ = e.position;
      if (held_) break;
      held_ = true;
      wentDown_ = true;
      if (ui) ui->PointerDown(e.position);
      break;
    case EventType::PointerMove:
      position_ = e.position;
      break;
    case EventType::PointerUp:
      position_ = e.position;
      if (!held_) break;
      held_ = false;
      cameUp_ = true;
      if (ui) ui->PointerUp(e.position);
      break;
    case EventType::Key:
      keysDown_.insert(e.name);
      break;
    case EventType::Click: {
      bool clicked = false;
      if (ui) {
        if (const auto centre = ui->ButtonCenter(e.name)) {
          // The pointer really went down and up there, as a finger would.
          position_ = *centre;
          wentDown_ = true;
          cameUp_ = true;
        }
        clicked = ui->ClickButton(e.name);
      }
      if (e.onResult) e.onResult(clicked);
      break;
    }
  }
}

}  // namespace engine
