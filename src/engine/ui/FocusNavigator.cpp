#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

using Rect = RectTransform::Rect;

Rect RectOf(const Button& button) { return button.gameObject().GetComponent<RectTransform>()->ScreenRect(); }

bool Vertical(FocusNavigator::Direction d) {
  return d == FocusNavigator::Direction::Up || d == FocusNavigator::Direction::Down;
}

// How far `to` lies from `from` in the direction (along) and beside it (across), centre to centre, in
// screen pixels (y up).
std::pair<float, float> AlongAndAcross(const Rect& from, const Rect& to, FocusNavigator::Direction d) {
  const Vector2 offset = to.Center() - from.Center();
  switch (d) {
    case FocusNavigator::Direction::Up:
      return {offset.y, offset.x};
    case FocusNavigator::Direction::Down:
      return {-offset.y, offset.x};
    case FocusNavigator::Direction::Left:
      return {-offset.x, offset.y};
    case FocusNavigator::Direction::Right:
      break;
  }
  return {offset.x, offset.y};
}

// Whether the two share part of a row (moving left or right) or of a column (moving up or down).
bool InLine(const Rect& a, const Rect& b, FocusNavigator::Direction d) {
  if (Vertical(d)) return a.x < b.x + b.w && b.x < a.x + a.w;
  return a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

std::vector<Button*> FocusNavigator::Candidates() const { return ui_.ReachableButtons(); }

Button* FocusNavigator::Pick() const {
  if (ui_.KeyPlayField()) return nullptr;
  if (focused_ && ui_.Reachable(*focused_)) return focused_;
  const std::vector<Button*> candidates = Candidates();
  const auto first = std::find_if(candidates.begin(), candidates.end(), [](const Button* b) { return b->firstFocus; });
  if (first != candidates.end()) return *first;
  return candidates.empty() ? nullptr : candidates.front();
}

const Button* FocusNavigator::RingTarget() const {
  if (!ringShown_) return nullptr;
  return engaged_ ? focused_ : Pick();
}

void FocusNavigator::Upkeep() {
  if (engaged_)
    Current();
  else
    focused_ = nullptr;
}

bool FocusNavigator::Reveal() {
  if (ringShown_) return false;
  ringShown_ = true;
  Current();
  return true;
}

// The nearest button in the direction among those sharing the focused one's column (moving up or
// down) or row (left or right); failing those, the nearest within 45 degrees of the direction. Ties go
// to page order.
void FocusNavigator::Move(Direction direction) {
  if (Reveal()) return;
  const Button* from = Current();
  if (!from) return;
  const Rect origin = RectOf(*from);
  Button* inLine = nullptr;
  Button* inCone = nullptr;
  float inLineCost = std::numeric_limits<float>::infinity();
  float inConeCost = inLineCost;
  for (Button* b : Candidates()) {
    if (b == from) continue;
    const Rect rect = RectOf(*b);
    const auto [along, across] = AlongAndAcross(origin, rect, direction);
    if (along < 1.0f) continue;
    const float cost = along + 0.5f * std::abs(across);
    const bool inRow = InLine(origin, rect, direction);
    if (!inRow && std::abs(across) > along) continue;
    float& bestCost = inRow ? inLineCost : inConeCost;
    if (cost < bestCost) {
      bestCost = cost;
      (inRow ? inLine : inCone) = b;
    }
  }
  if (Button* best = inLine ? inLine : inCone) focused_ = best;
}

void FocusNavigator::Cycle(bool backwards) {
  if (Reveal()) return;
  const Button* from = Current();
  const std::vector<Button*> candidates = Candidates();
  if (!from || candidates.empty()) return;
  const auto n = static_cast<std::ptrdiff_t>(candidates.size());
  const auto at = std::find(candidates.begin(), candidates.end(), from) - candidates.begin();
  focused_ = candidates[static_cast<std::size_t>((at + (backwards ? n - 1 : 1)) % n)];
}

void FocusNavigator::Submit() {
  if (Reveal()) return;
  if (Button* b = Current()) UiSystem::Press(*b);
}

void FocusNavigator::Forget(const Button& button) {
  if (focused_ == &button) focused_ = nullptr;
}

}  // namespace engine
