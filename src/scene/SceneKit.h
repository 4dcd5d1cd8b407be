#pragma once

#include <string>

#include "engine/scene/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace game {
class GameAssets;
}

// Small builders shared by the scene's parts.
namespace scene {

// The registry's vocabulary: names, tags and resource folders the game looks up.
const game::GameAssets& Names();

// World objects.
engine::GameObject& Node(engine::Scene& s, const std::string& name, engine::Transform* parent,
                         engine::Vector3 localPosition = {});
// A sprite object; `path` is a resource path ("Images/..."). Size zero keeps the art's own size.
engine::GameObject& SpriteObject(engine::Scene& s, const std::string& name, engine::Transform* parent,
                                 const std::string& path, engine::Vector3 localPosition, int sortingOrder,
                                 engine::Vector2 drawSize = {});

// Widgets: positions and sizes in reference pixels (1080 x 1920), relative to an anchor of the parent.
struct Place {
  engine::Vector2 anchor{0.5f, 0.5f};
  engine::Vector2 position{};
  engine::Vector2 size{100.0f, 100.0f};
};
engine::GameObject& Widget(engine::Scene& s, const std::string& name, engine::Transform* parent, Place place);
engine::GameObject& FullScreen(engine::Scene& s, const std::string& name, engine::Transform* parent);
engine::Image& ImageWidget(engine::Scene& s, const std::string& name, engine::Transform* parent, Place place,
                           const std::string& spritePath, engine::Color color = {});
engine::Text& Label(engine::Scene& s, const std::string& name, engine::Transform* parent, Place place,
                    const std::string& text, int fontSize, engine::Color color = engine::Color::Hex(0xFFFFFF));
// A rounded button with a bold caption (the caption label is named `name` + "Caption" unless given).
engine::Button& ButtonWidget(engine::Scene& s, const std::string& name, engine::Transform* parent, Place place,
                             const std::string& caption, engine::Color color, int fontSize = 56,
                             const std::string& captionName = "");

// The palette.
namespace palette {
inline constexpr engine::Color kPlay = engine::Color::Hex(0x2EC25B);
inline constexpr engine::Color kAction = engine::Color::Hex(0x1E88E5);
inline constexpr engine::Color kWarm = engine::Color::Hex(0xFF8F1F);
inline constexpr engine::Color kVideo = engine::Color::Hex(0xAB47BC);
inline constexpr engine::Color kNeutral = engine::Color::Hex(0x5C6B7A);
inline constexpr engine::Color kDanger = engine::Color::Hex(0xE53935);
inline constexpr engine::Color kInk = engine::Color::Hex(0x16324F);
inline constexpr engine::Color kGold = engine::Color::Hex(0xFFC928);
inline constexpr engine::Color kWhite = engine::Color::Hex(0xFFFFFF);
// Panels are opaque: text on them never shares its pixels with the world behind.
inline constexpr engine::Color kPanel = engine::Color::Hex(0xFFFFFF);
}  // namespace palette

}  // namespace scene
