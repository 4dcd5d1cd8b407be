/*
 * Turns pointer and key presses into calls on buttons and pointer areas. Hit testing walks the
 * canvas's draw order from the top down, then climbs from the object found to the widget that
 * answers for it; reachability, shortcuts and the play field of the keys rest on that same walk.
 * PointerDown remembers the widget it found and PointerUp finishes with it, so the two must come
 * as a pair. Listeners may reload the scene or destroy widgets, so a remembered pointer is looked
 * up in the scene before it is used.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// A disabled component does not count, but a button that is not interactable does: it has to be
// hit to refuse. Since an object without a RectTransform is turned down first, ExactHitIn can use
// the rectangle unchecked.
bool IsHitTarget(const GameObject& go) {
  if (!go.GetComponent<RectTransform>()) return false;
  for (const auto& c : go.Components()) {
    if (!c->Enabled()) continue;
    if (const auto* image = GameObject::As<Image>(c.get()); image && image->raycastTarget) return true;
    if (const auto* text = GameObject::As<Text>(c.get()); text && text->raycastTarget) return true;
    if (GameObject::As<Button>(c.get()) || GameObject::As<PointerArea>(c.get())) return true;
  }
  return false;
}

// The widget that handles the pointer for a hit object: the nearest Button or PointerArea at or above it.
struct Receiver {
  // At most one of the two is set. Both null means that nothing was hit or that the hit object
  // swallows the press.
  Button* button = nullptr;
  PointerArea* area = nullptr;
};

// The climb starts at the hit object itself, so a label that blocks the pointer inside a button
// still leads to the button. A disabled Button or PointerArea is passed over and the climb goes
// on; on one object the Button wins.
Receiver ReceiverOf(GameObject* hit) {
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->Parent()) {
    GameObject& go = t->gameObject();
    if (Button* b = go.GetComponent<Button>(); b && b->Enabled()) return {b, nullptr};
    if (PointerArea* a = go.GetComponent<PointerArea>(); a && a->Enabled()) return {nullptr, a};
  }
  return {};
}

// A press may outlive its widget (a scene reload, a destroyed object): only touch components that are
// still in the scene.
bool StillInScene(const Component* component) {
  // Compares addresses and never reads through the pointer, which may already be dangling. Objects
  // marked as destroyed count as gone.
  Engine* engine = Engine::CurrentOrNull();
  if (!engine || !component) return false;
  for (const auto& go : engine->scene().Objects()) {
    if (go->IsDestroyed()) continue;
    for (const auto& c : go->Components())
      if (c.get() == component) return true;
  }
  return false;
}

bool OnScreen(Vector2 p) {
  const Engine& e = Engine::Current();
  return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(e.ScreenWidth()) &&
         p.y <= static_cast<float>(e.ScreenHeight());
}

void CallAll(const std::vector<std::function<void()>>& listeners) {
  const auto copy = listeners;  // a listener may change the list
  for (const auto& l : copy)
    if (l) l();
}

// The topmost hit target whose own rectangle holds the point.
GameObject* ExactHitIn(const std::vector<GameObject*>& order, Vector2 screen) {
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (IsHitTarget(**it) && (*it)->GetComponent<RectTransform>()->ScreenRect().Contains(screen)) return *it;
  return nullptr;
}

// Needs a RectTransform on the button; ReachableIn checks for it first.
Vector2 CentreOf(const Button& button) {
  return button.gameObject().GetComponent<RectTransform>()->ScreenRect().Center();
}

// Reachable, with the draw order of this moment already at hand.
bool ReachableIn(const std::vector<GameObject*>& order, const Button& button) {
  if (!button.IsActiveAndEnabled() || !button.gameObject().GetComponent<RectTransform>()) return false;
  const Vector2 centre = CentreOf(button);
  return OnScreen(centre) && ReceiverOf(ExactHitIn(order, centre)).button == &button;
}

// How far the point lies outside the rectangle (0 inside).
float DistanceOutside(const RectTransform::Rect& r, Vector2 p) {
  // For a rectangle from x 100 to 150 and y 0 to 20, the point (160, 10) gives dx = max(-60, 0,
  // 10) = 10 and dy = max(-10, 0, -10) = 0, so the distance is 10.
  const float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.w)});
  const float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.h)});
  return std::hypot(dx, dy);
}

// A press that found no button: the nearest reachable button whose touch area holds the point.
GameObject* NearbyButtonIn(const std::vector<GameObject*>& order, Vector2 screen) {
  GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (GameObject* go : order) {
    const Button* button = go->GetComponent<Button>();
    // Buttons of hidden pages are passed over before their rectangles are worked out.
    if (!button || !button->IsActiveAndEnabled() || !UiSystem::TouchRect(*button).Contains(screen) ||
        !ReachableIn(order, *button))
      continue;
    const float distance = DistanceOutside(go->GetComponent<RectTransform>()->ScreenRect(), screen);
    // Strictly less, so of two equally near buttons the one drawn first is kept.
    if (distance < best) {
      best = distance;
      nearest = go;
    }
  }
  return nearest;
}

// A press on empty space or the play field may go to a button nearby; one on a button, or on a widget
// that swallows presses (a panel, the banner), stays where it is.
GameObject* HitTestIn(const std::vector<GameObject*>& order, Vector2 screen) {
  GameObject* hit = ExactHitIn(order, screen);
  const Receiver receiver = ReceiverOf(hit);
  if (hit && !receiver.area) return hit;
  GameObject* nearby = NearbyButtonIn(order, screen);
  return nearby ? nearby : hit;
}

}  // namespace

UiSystem* UiSystem::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetSubsystem<UiSystem>() : nullptr;
}

RectTransform::Rect UiSystem::TouchRect(const Button& button) {
  const auto* rt = button.gameObject().GetComponent<RectTransform>();
  if (!rt) return {0, 0, 0, 0};
  RectTransform::Rect r = rt->ScreenRect();
  const Engine* engine = Engine::CurrentOrNull();
  // At 2 pixels per point the least side is 88 pixels: a button 60 wide and 100 high gets an area
  // 88 by 100 whose left edge lies 14 pixels further left. Without an engine a point counts as one
  // pixel.
  const float least = kMinTouchTarget * (engine ? engine->PixelsPerPoint() : 1.0f);
  const float w = std::max(r.w, least), h = std::max(r.h, least);
  return {r.x - (w - r.w) / 2, r.y - (h - r.h) / 2, w, h};
}

GameObject* UiSystem::HitTest(Vector2 screen) const { return HitTestIn(Canvas::ObjectsInDrawOrder(), screen); }

bool UiSystem::Reachable(const Button& button) const { return ReachableIn(Canvas::ObjectsInDrawOrder(), button); }

std::vector<Button*> UiSystem::ReachableButtons() const {
  const auto order = Canvas::ObjectsInDrawOrder();
  std::vector<Button*> out;
  for (GameObject* go : order)
    if (Button* b = go->GetComponent<Button>(); b && ReachableIn(order, *b)) out.push_back(b);
  return out;
}

bool UiSystem::PressShortcut(Shortcut shortcut) {
  const auto order = Canvas::ObjectsInDrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Button* b = (*it)->GetComponent<Button>();
    if (!b || !(shortcut == Shortcut::Cancel ? b->cancelShortcut : b->pauseShortcut)) continue;
    if (!ReachableIn(order, *b)) continue;
    // The click may change the scene and leave the pointers in the draw order stale, so the walk
    // ends here.
    Press(*b);
    return true;
  }
  return false;
}

std::optional<UiSystem::KeyField> UiSystem::KeyPlayField() const {
  const auto order = Canvas::ObjectsInDrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    PointerArea* area = (*it)->GetComponent<PointerArea>();
    const RectTransform* rect = (*it)->GetComponent<RectTransform>();
    if (!area || !area->Enabled() || !rect) continue;
    const RectTransform::Rect r = rect->ScreenRect();
    // The press point is given as fractions of the area: (0.5, 0.25) in a 1080 by 1920 rectangle
    // at the origin is (540, 480). It goes through the full hit test, so a button whose touch area
    // takes that point rules the field out.
    const Vector2 point{r.x + r.w * area->keyPressPoint.x, r.y + r.h * area->keyPressPoint.y};
    if (ReceiverOf(HitTestIn(order, point)).area == area) return KeyField{area, point};
  }
  return std::nullopt;
}

void UiSystem::Press(Button& button) {
  if (button.interactable)
    button.Click();
  else
    button.Refuse();
}

void UiSystem::Forget(const Button& button) {
  if (pressedButton_ == &button) pressedButton_ = nullptr;
  if (clickTarget_ == &button) clickTarget_ = nullptr;
  focus_.Forget(button);
}

void UiSystem::InputPhase() { focus_.Upkeep(); }

void UiSystem::PointerDown(Vector2 screen) {
  // A press without a release before it: forget the old one.
  if (pressedButton_ && StillInScene(pressedButton_)) pressedButton_->SetPressed(false);
  pressedButton_ = nullptr;
  pressedArea_ = nullptr;

  const Receiver r = ReceiverOf(HitTest(screen));
  if (r.button) {
    // A button that is not interactable is remembered too, without the pressed look, so that the
    // release can make it refuse.
    pressedButton_ = r.button;
    if (r.button->interactable) r.button->SetPressed(true);
  } else if (r.area) {
    // Stored before the listeners run: one that unloads the scene then has the pointer cleared by
    // BeforeSceneUnload instead of leaving it set afterwards.
    pressedArea_ = r.area;
    CallAll(r.area->onPointerDown);
  }
}

void UiSystem::PointerUp(Vector2 screen) {
  // Both members are emptied before any callback, so a listener that starts another press or
  // unloads the scene finds no press in progress.
  Button* button = std::exchange(pressedButton_, nullptr);
  PointerArea* area = std::exchange(pressedArea_, nullptr);
  if (button && StillInScene(button)) {
    button->SetPressed(false);
    // Dragging off the button before letting go cancels the click, as does a panel that has come
    // to cover it.
    if (button->IsActiveAndEnabled() && ReceiverOf(HitTest(screen)).button == button) {
      // Noted before the click, because the click may destroy the button and Forget would then
      // clear clickTarget_.
      if (button == clickTarget_) clickTargetHit_ = true;
      if (button->interactable)
        button->Click();
      else
        button->Refuse();
    }
  }
  // The area gets its release wherever the finger is lifted, with no hit test, so that each press
  // it was told of can end.
  if (area && StillInScene(area) && area->IsActiveAndEnabled()) CallAll(area->onPointerUp);
}

Button* UiSystem::FindButton(std::string_view nameOrPath) const {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  Scene& scene = engine->scene();
  GameObject* go = nameOrPath.find('/') != std::string_view::npos ? scene.FindPath(nameOrPath) : scene.Find(nameOrPath);
  if (!go || go->IsDestroyed()) return nullptr;
  Button* button = go->GetComponent<Button>();
  return button && button->IsActiveAndEnabled() && go->GetComponent<RectTransform>() ? button : nullptr;
}

std::optional<Vector2> UiSystem::ButtonCenter(std::string_view nameOrPath) const {
  const Button* button = FindButton(nameOrPath);
  if (!button) return std::nullopt;
  const Vector2 centre = button->gameObject().GetComponent<RectTransform>()->ScreenRect().Center();
  if (!OnScreen(centre)) return std::nullopt;
  return centre;
}

bool UiSystem::ClickButton(std::string_view nameOrPath) {
  const auto centre = ButtonCenter(nameOrPath);
  if (!centre) return false;
  clickTarget_ = FindButton(nameOrPath);
  clickTargetHit_ = false;
  // Goes the way of a real finger, so a button covered by something else is not clicked and
  // clickTargetHit_ stays false.
  PointerDown(*centre);
  PointerUp(*centre);
  clickTarget_ = nullptr;
  return clickTargetHit_;
}

void UiSystem::BeforeSceneUnload() {
  // The widgets are about to go with their scene, so the pointers are dropped without resetting
  // any pressed look.
  pressedButton_ = nullptr;
  pressedArea_ = nullptr;
  focus_.ForgetAll();
}

}  // namespace engine
