#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/RectTransform.h"

namespace engine {
class Engine;
}

namespace app {

// What a player sees of the user interface: every visible button, image and text label on screen, in
// draw order (bottom first), with rectangles in screen pixels (origin bottom left, as replays use).
class WidgetDump {
 public:
  using Rect = engine::RectTransform::Rect;
  struct Widget {
    std::string path;           // slash path of names from the root, as a replay's click takes it
    std::string page;           // the page it belongs to without "Page_", "" for widgets of no page
    std::string kind;           // "button", "image" or "text"
    Rect rect{};                // the widget's rectangle: where it is laid out and takes the pointer
    Rect drawn{};               // where its picture or text lands (a label's text may spill out of its rectangle)
    Rect touch{};               // buttons only: where a finger reaches it (a small one a little beyond its edges)
    std::string text;           // a label's content
    bool interactable = false;  // buttons only
  };

  static std::vector<Widget> Collect(engine::Engine& engine);
  // The banner strip's rectangle while a banner shows.
  static std::optional<Rect> Banner(engine::Engine& engine);

  static nlohmann::ordered_json ToJson(const std::vector<Widget>& widgets);
  static nlohmann::ordered_json ToJson(const std::optional<Rect>& banner);
};

}  // namespace app
