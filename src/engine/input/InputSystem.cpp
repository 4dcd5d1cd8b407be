#include "engine/input/InputSystem.h"

#include "engine/input/DeviceControls.h"
#include "engine/loop/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine {

InputSystem::InputSystem() : controls_(std::make_unique<DeviceControls>(*this)) {}

InputSystem::~InputSystem() = default;

InputSystem* InputSystem::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetSubsystem<InputSystem>() : nullptr;
}

void InputSystem::Click(std::string nameOrPath, std::function<void(bool)> onResult) {
  Inject({EventType::Click, {}, std::move(nameOrPath), 0.0f, std::move(onResult)});
}

float InputSystem::PadAxisValue(const std::string& name) const {
  const auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

void InputSystem::InputPhase() {
  wentDown_ = false;
  cameUp_ = false;
  keysDown_.clear();
  // Events injected while these are handled (by a listener) belong to the next frame. Most frames have
  // none, and a new queue costs two allocations.
  if (!pending_.empty()) {
    std::deque<Event> events;
    events.swap(pending_);
    for (Event& e : events) Handle(e);
  }
  Engine* engine = Engine::CurrentOrNull();
  controls_->Tick(engine ? engine->time().unscaledDeltaTime : 0.0f);
}

// One finger: a press while it is down, or a release while it is up (the mouse and the keys together),
// only moves it.
void InputSystem::FingerDown(Vector2 p) {
  position_ = p;
  if (held_) return;
  held_ = true;
  wentDown_ = true;
  if (UiSystem* ui = UiSystem::Current()) ui->PointerDown(p);
}

void InputSystem::FingerMove(Vector2 p) { position_ = p; }

void InputSystem::FingerUp(Vector2 p) {
  position_ = p;
  if (!held_) return;
  held_ = false;
  cameUp_ = true;
  if (UiSystem* ui = UiSystem::Current()) ui->PointerUp(p);
}

void InputSystem::Handle(Event& e) {
  UiSystem* ui = UiSystem::Current();
  const bool device = e.type != EventType::Click && e.type != EventType::PointerDown &&
                      e.type != EventType::PointerMove && e.type != EventType::PointerUp;
  if (device && ui) ui->Focus().Engage();
  switch (e.type) {
    // The pointer itself (mouse, touch, a replay, the bot): the focus ring gives way to it.
    case EventType::PointerDown:
    case EventType::PointerMove:
    case EventType::PointerUp:
      if (ui && !e.found) ui->Focus().HideRing();
      if (e.type == EventType::PointerDown) FingerDown(e.position);
      if (e.type == EventType::PointerMove) FingerMove(e.position);
      if (e.type == EventType::PointerUp) FingerUp(e.position);
      break;
    // A key or button already down going down again (a repeat) changes nothing.
    case EventType::KeyDown:
      if (!keysHeld_.insert(e.name).second) break;
      keysDown_.insert(e.name);
      controls_->Key(e.name, true);
      break;
    case EventType::KeyUp:
      if (keysHeld_.erase(e.name)) controls_->Key(e.name, false);
      break;
    case EventType::PadDown:
      if (padHeld_.insert(e.name).second) controls_->PadButton(e.name, true);
      break;
    case EventType::PadUp:
      if (padHeld_.erase(e.name)) controls_->PadButton(e.name, false);
      break;
    case EventType::PadAxis:
      axes_[e.name] = Mathf::Clamp(e.value, -1.0f, 1.0f);
      controls_->PadAxis(e.name, axes_[e.name]);
      break;
    case EventType::Click: {
      bool clicked = false;
      if (ui) {
        ui->Focus().HideRing();  // a finger's press and release, as the pointer's would be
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
