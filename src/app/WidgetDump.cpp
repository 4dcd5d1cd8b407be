/*
 * Lists the interface elements a player can see and turns them into JSON. Collect goes through the
 * canvas objects in draw order, lets WidgetOf decide what each one shows, drops those outside the
 * window and adds path and page to the rest. Banner looks up the ad strip separately, by a fixed
 * path. The ToJson overloads work on these results alone and need no engine.
 */
#include "app/WidgetDump.h"

#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/render/TextMeasure.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/PageNames.h"

namespace app {

namespace {

using Rect = WidgetDump::Rect;

constexpr const char* kBannerPath = "AdNetworks/AdBanner";

std::string PathOf(const engine::GameObject& go) {
  std::string path = go.Name();
  for (const engine::Transform* t = go.transform().Parent(); t; t = t->Parent())
    path = t->gameObject().Name() + "/" + path;
  return path;
}

// The page name is what stands between the prefix and the next slash: a rest of "Shop/btn_Buy"
// gives "Shop", and a rest of "Shop", the page object itself, gives "Shop" too.
std::string PageOf(const std::string& path) {
  const std::string prefix = game::PageNames::RootPath() + "/" + game::PageNames::kPrefix;
  if (path.rfind(prefix, 0) != 0) return "";
  const std::size_t end = path.find('/', prefix.size());
  return path.substr(prefix.size(), end == std::string::npos ? std::string::npos : end - prefix.size());
}

bool OnScreen(const Rect& r, const engine::Engine& engine) {
  const float w = static_cast<float>(engine.ScreenWidth()), h = static_cast<float>(engine.ScreenHeight());
  // Touching an edge is not enough: with x = -100, a width of 100 ends at 0 and is out, while 101
  // reaches one pixel in. Anything thinner than half a pixel is left out too.
  return r.w >= 0.5f && r.h >= 0.5f && r.x < w && r.y < h && r.x + r.w > 0.0f && r.y + r.h > 0.0f;
}

// The widget an object shows, if any: a button (with its image), a text label or an image.
std::optional<WidgetDump::Widget> WidgetOf(engine::GameObject& go) {
  const auto* rt = go.GetComponent<engine::RectTransform>();
  if (!rt) return std::nullopt;
  WidgetDump::Widget w;
  w.rect = rt->ScreenRect();
  w.drawn = w.rect;
  const auto* image = go.GetComponent<engine::Image>();
  const bool imageShows = image && image->Enabled() && image->color.a > 0.0f;
  // The button is tried first, so one with an image is a single widget and not two. A disabled
  // Button component falls through and may still count as text or image; one that is only not
  // interactable stays a button.
  if (const auto* button = go.GetComponent<engine::Button>(); button && button->Enabled()) {
    w.kind = "button";
    w.interactable = button->interactable;
    w.touch = engine::UiSystem::TouchRect(*button);
    if (imageShows) w.drawn = image->Fitted(w.rect);
    return w;
  }
  if (const auto* text = go.GetComponent<engine::Text>();
      text && text->Enabled() && text->color.a > 0.0f && !text->GetText().empty()) {
    w.kind = "text";
    w.text = text->GetText();
    engine::TextMeasure::DrawnRect(*text, w.drawn);
    return w;
  }
  if (imageShows) {
    w.kind = "image";
    w.drawn = image->Fitted(w.rect);
    return w;
  }
  return std::nullopt;
}

nlohmann::ordered_json RectJson(const Rect& r) {
  // Tenths of a pixel, worked out in double so that the JSON says 41.7 and not the float's 41.70000076.
  auto round = [](float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; };
  return {{"x", round(r.x)}, {"y", round(r.y)}, {"w", round(r.w)}, {"h", round(r.h)}};
}

}  // namespace

std::vector<WidgetDump::Widget> WidgetDump::Collect(engine::Engine& engine) {
  std::vector<Widget> out;
  for (engine::GameObject* go : engine::Canvas::ObjectsInDrawOrder()) {
    std::optional<Widget> w = WidgetOf(*go);
    // The laid-out rectangle decides, not the drawn one, so a label outside the window is left out
    // even if its text spills in.
    if (!w || !OnScreen(w->rect, engine)) continue;
    w->path = PathOf(*go);
    w->page = PageOf(w->path);
    out.push_back(std::move(*w));
  }
  return out;
}

std::optional<Rect> WidgetDump::Banner(engine::Engine& engine) {
  engine::GameObject* banner = engine.scene().FindPath(kBannerPath);
  if (!banner || !banner->ActiveInHierarchy()) return std::nullopt;
  const auto* rt = banner->GetComponent<engine::RectTransform>();
  if (!rt) return std::nullopt;
  return rt->ScreenRect();
}

nlohmann::ordered_json WidgetDump::ToJson(const std::vector<Widget>& widgets) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const Widget& w : widgets) {
    nlohmann::ordered_json j;
    j["path"] = w.path;
    // No page is written as null, not as an empty string.
    j["page"] = w.page.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(w.page);
    j["kind"] = w.kind;
    j["rect"] = RectJson(w.rect);
    j["drawn"] = RectJson(w.drawn);
    if (w.kind == "text") j["text"] = w.text;
    if (w.kind == "button") {
      j["touch"] = RectJson(w.touch);
      j["interactable"] = w.interactable;
    }
    out.push_back(std::move(j));
  }
  return out;
}

nlohmann::ordered_json WidgetDump::ToJson(const std::optional<Rect>& banner) {
  return banner ? RectJson(*banner) : nlohmann::ordered_json();
}

}  // namespace app
