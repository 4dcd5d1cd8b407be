/*
 * Builds scene objects in one call each, adding the components they need and returning a reference
 * the caller uses to finish them. World objects go through Node and are placed by local position.
 * Widgets get a RectTransform, placed by Widget or filling the parent through FullScreen, and
 * image, label and button build on these.
 */
#include "scene/SceneKit.h"

#include "engine/render/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameAssets.h"

namespace scene {

// Built on the first call and kept until the program ends, so references into it stay valid. It is
// an object apart from the GameAssets component found in a scene.
const game::GameAssets& Names() {
  static const game::GameAssets names;
  return names;
}

engine::GameObject& Node(engine::Scene& s, const std::string& name, engine::Transform* parent,
                         engine::Vector3 localPosition) {
  engine::GameObject& go = s.CreateObject(name, parent);
  go.transform().SetLocalPosition(localPosition);
  return go;
}

engine::GameObject& SpriteObject(engine::Scene& s, const std::string& name, engine::Transform* parent,
                                 const std::string& path, engine::Vector3 localPosition, int sortingOrder,
                                 engine::Vector2 drawSize) {
  engine::GameObject& go = Node(s, name, parent, localPosition);
  // The sprite can be null, so callers that reach into it, as for a pivot, test it first.
  auto& r = go.AddComponent<engine::SpriteRenderer>(engine::Resources::LoadSprite(path));
  r.sortingOrder = sortingOrder;
  r.drawSize = drawSize;
  return go;
}

engine::GameObject& Widget(engine::Scene& s, const std::string& name, engine::Transform* parent, Place place) {
  engine::GameObject& go = s.CreateObject(name, parent);
  // All three arguments are Vector2, so a swapped order would still compile.
  go.AddComponent<engine::RectTransform>().Place(place.anchor, place.position, place.size);
  return go;
}

engine::GameObject& FullScreen(engine::Scene& s, const std::string& name, engine::Transform* parent) {
  engine::GameObject& go = s.CreateObject(name, parent);
  go.AddComponent<engine::RectTransform>().Stretch();
  return go;
}

engine::Image& ImageWidget(engine::Scene& s, const std::string& name, engine::Transform* parent, Place place,
                           const std::string& spritePath, engine::Color color) {
  engine::GameObject& go = Widget(s, name, parent, place);
  // An empty path skips the loader and leaves an image with no sprite, only its colour.
  auto& image =
      go.AddComponent<engine::Image>(spritePath.empty() ? nullptr : engine::Resources::LoadSprite(spritePath), color);
  image.preserveAspect = true;
  return image;
}

engine::Text& Label(engine::Scene& s, const std::string& name, engine::Transform* parent, Place place,
                    const std::string& text, int fontSize, engine::Color color) {
  engine::GameObject& go = Widget(s, name, parent, place);
  auto& label = go.AddComponent<engine::Text>(text, fontSize);
  label.color = color;
  return label;
}

engine::Button& ButtonWidget(engine::Scene& s, const std::string& name, engine::Transform* parent, Place place,
                             const std::string& caption, engine::Color color, int fontSize,
                             const std::string& captionName) {
  engine::GameObject& go = Widget(s, name, parent, place);
  auto& image = go.AddComponent<engine::Image>(engine::Resources::LoadSprite("Images/UI/Etc/img_buttonPlain"), color);
  // Unlike ImageWidget, the plain art stretches to the button's size.
  image.preserveAspect = false;
  auto& button = go.AddComponent<engine::Button>();
  // A captionName with an empty caption still makes the label, so code can find it by name and
  // fill it later; with both empty there is no child.
  if (!caption.empty() || !captionName.empty()) {
    engine::GameObject& label = FullScreen(s, captionName.empty() ? name + "Caption" : captionName, &go.transform());
    auto& text = label.AddComponent<engine::Text>(caption, fontSize);
    text.color = palette::kWhite;
    text.outline = true;
  }
  return button;
}

}  // namespace scene
