#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Sprite;
struct Material;
class AudioClip;

// Run-time resources by path relative to the assets folder, without extension
// ("Images/UI/Button/img_btnSoundsOn" finds assets/Images/UI/Button/img_btnSoundsOn.svg or .png).
// A missing resource yields none and one log line. Loaded resources are cached.
class Resources {
 public:
  static std::shared_ptr<Sprite> LoadSprite(std::string_view path);
  static std::shared_ptr<Material> LoadMaterial(std::string_view path);  // .json
  static std::shared_ptr<AudioClip> LoadClip(std::string_view path);     // .ogg
  // Whether a resource exists at the path (any known extension).
  static bool Exists(std::string_view path);
  // The file of the resource at `path` in the first of AssetFolders that holds it; empty when none does.
  static std::string Locate(std::string_view path, std::string_view extension);
  static void ClearCache();
};

}  // namespace engine
