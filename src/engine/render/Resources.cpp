/*
 * Finds art and material files in the asset folders and shares one loaded object per path. A load
 * looks in the cache under the mutex, reads the file with the mutex released, then locks again to
 * store the result. Materials load their texture through LoadSprite, so they share the sprite
 * cache. Failed loads are not cached: each new request searches the folders again, but a missing
 * path is logged just once until ClearCache.
 */
#include "engine/render/Resources.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/device/Log.h"
#include "engine/device/TerminalText.h"
#include "engine/render/ArtSize.h"
#include "engine/render/AssetFolders.h"
#include "engine/render/Sprite.h"
#include "engine/store/FileReader.h"

namespace engine {

namespace {

// The mutex guards all three containers. It is not recursive, so no function here may call another
// that locks it while holding it.
struct Cache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
  std::set<std::string, std::less<>> reported;  // missing paths already logged
};
Cache& C() {
  static Cache c;
  return c;
}

void ReportMissing(std::string_view kind, std::string_view path) {
  {
    std::lock_guard lock(C().mutex);
    // The insert fails for a path already in the set, which is what silences repeats.
    if (!C().reported.emplace(path).second) return;
  }
  Log::Error("Missing " + std::string(kind) + ": " + std::string(path));
}

std::shared_ptr<Sprite> ReadSprite(std::string_view path) {
  // SVG wins over PNG when both exist. An SVG whose size cannot be read ends the search, without
  // falling back to the PNG.
  for (const char* ext : {".svg", ".png"}) {
    const std::string file = Resources::Locate(path, ext);
    if (file.empty()) continue;
    const auto size = ArtSize::Read(file);
    if (!size) {
      Log::Error("Unreadable art: " + file);
      return nullptr;
    }
    return std::make_shared<Sprite>(std::string(path), file, size->x, size->y);
  }
  return nullptr;
}

Color ReadColor(const nlohmann::json& j) {
  Color c;
  if (!j.is_array()) return c;
  float* channels[] = {&c.r, &c.g, &c.b, &c.a};
  // Channels that are absent or not numbers keep Color's defaults: [1, 0.5] sets r and g only, and
  // entries past the fourth are ignored.
  for (std::size_t i = 0; i < 4 && i < j.size(); ++i)
    if (j[i].is_number()) *channels[i] = j[i].get<float>();
  return c;
}

std::shared_ptr<Material> ReadMaterial(std::string_view path) {
  const std::string file = Resources::Locate(path, ".json");
  if (file.empty()) return nullptr;
  const FileReader::Result read = FileReader::Read(file, FileReader::kSettingsCap);
  // Parsing without exceptions gives a discarded value on bad JSON, and a failed read gives a null
  // one; the check below catches both.
  const nlohmann::json j =
      read.outcome == FileReader::Outcome::Read ? nlohmann::json::parse(read.text, nullptr, false) : nlohmann::json();
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("Unreadable material: " + Printable(file, 300) + (read.why.empty() ? "" : " (" + read.why + ")"));
    return nullptr;
  }
  auto material = std::make_shared<Material>();
  material->path = std::string(path);
  if (j.contains("color")) material->color = ReadColor(j["color"]);
  if (j.contains("texture") && j["texture"].is_string()) {
    const std::string texture = j["texture"].get<std::string>();
    // A texture that fails to load leaves this null, and the material is still returned with its
    // colour.
    material->texture = Resources::LoadSprite(texture);
  }
  return material;
}

}  // namespace

// The extension is appended, never swapped, with or without its dot: "ui/a" with "svg" or ".svg"
// looks for "ui/a.svg". The first folder holding a regular file of that name wins, so folder order
// decides which copy is used.
std::string Resources::Locate(std::string_view path, std::string_view extension) {
  std::string name(path);
  if (!extension.empty() && extension.front() != '.') name += '.';
  name += extension;
  for (const auto& root : AssetFolders::Folders()) {
    std::error_code ec;
    const std::filesystem::path file = root / name;
    if (std::filesystem::is_regular_file(file, ec)) return file.string();
  }
  return {};
}

bool Resources::Exists(std::string_view path) {
  for (const char* ext : {".svg", ".png", ".json", ".ogg"})
    if (!Locate(path, ext).empty()) return true;
  return false;
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path) {
  {
    std::lock_guard lock(C().mutex);
    if (auto it = C().sprites.find(path); it != C().sprites.end()) return it->second;
  }
  auto sprite = ReadSprite(path);
  if (!sprite) {
    ReportMissing("sprite", path);
    return nullptr;
  }
  std::lock_guard lock(C().mutex);
  // If another thread stored this path during the read, emplace keeps that sprite and returns it,
  // so both callers share one object.
  return C().sprites.emplace(std::string(path), sprite).first->second;
}

std::shared_ptr<Material> Resources::LoadMaterial(std::string_view path) {
  {
    std::lock_guard lock(C().mutex);
    if (auto it = C().materials.find(path); it != C().materials.end()) return it->second;
  }
  // Must run unlocked, since reading a texture takes the same mutex in LoadSprite.
  auto material = ReadMaterial(path);
  if (!material) {
    ReportMissing("material", path);
    return nullptr;
  }
  std::lock_guard lock(C().mutex);
  return C().materials.emplace(std::string(path), material).first->second;
}

// Objects already handed out live on through their shared pointers; later loads read the files
// anew and give different objects.
void Resources::ClearCache() {
  std::lock_guard lock(C().mutex);
  C().sprites.clear();
  C().materials.clear();
  C().reported.clear();
}

}  // namespace engine
