/*
 * Keeps a text label next to a world point until it is hidden or its time runs out. The sign
 * counts as showing only while the label is enabled and at_ is set; Show sets both and Hide clears
 * both. LateUpdate first checks the deadline and then places the label again through Follow.
 */
#include "game/presentation/PlaySign.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void PlaySign::Start() {
  label_ = gameObject().GetComponent<engine::Text>();
  // Show may have run before Start; at_ is then set and the label must stay on.
  if (label_ && !at_) label_->SetEnabled(false);
}

// Keeps the address of `at`, so that transform must outlive the sign's showing. A second call
// replaces the message, the point and the deadline.
void PlaySign::Show(const std::string& message, const engine::Transform& at, float seconds) {
  if (!label_) label_ = gameObject().GetComponent<engine::Text>();
  if (!label_) return;
  label_->SetText(message);
  label_->SetEnabled(true);
  at_ = &at;
  hideAt_ = seconds > 0.0f ? engine::Time::UnscaledTime() + seconds : 0.0;
  // Places the label at once, so it does not appear at its old position first.
  Follow();
}

void PlaySign::Hide() {
  at_ = nullptr;
  if (label_) label_->SetEnabled(false);
}

bool PlaySign::Showing() const { return label_ && label_->Enabled() && at_; }

std::string PlaySign::Message() const { return Showing() ? label_->GetText() : std::string(); }

void PlaySign::LateUpdate() {
  if (!Showing()) return;
  if (hideAt_ > 0.0 && engine::Time::UnscaledTime() >= hideAt_) {
    Hide();
    return;
  }
  Follow();
}

// The label's rectangle is anchored at the page's lower left, so its position in reference pixels is the
// point's screen position divided by the canvas scale; it keeps inside the page across.
void PlaySign::Follow() {
  const engine::Camera* camera = engine::Camera::Main();
  const engine::Canvas* canvas = engine::Canvas::Main();
  auto* rect = gameObject().GetComponent<engine::RectTransform>();
  if (!camera || !canvas || !rect || !at_ || canvas->ScaleFactor() <= 0.0f) return;
  const engine::Vector3 screen = camera->WorldToScreenPoint(at_->Position());
  const engine::Vector2 size = rect->offsetMax - rect->offsetMin;
  engine::Vector2 centre = engine::Vector2{screen.x, screen.y} / canvas->ScaleFactor() + offset;
  const float across = canvas->CanvasSize().x;
  // On a page 1000 wide, a label 200 wide keeps its centre between 100 and 900. A label wider than
  // the page is not clamped, since std::clamp needs its lower bound to be no greater than its
  // upper.
  if (across > size.x) centre.x = std::clamp(centre.x, size.x * 0.5f, across - size.x * 0.5f);
  rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
  rect->SetOffsets(centre - size * 0.5f, centre + size * 0.5f);
}

}  // namespace game
