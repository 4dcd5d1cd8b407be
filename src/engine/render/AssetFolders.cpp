#include "engine/render/AssetFolders.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace engine {

namespace fs = std::filesystem;

namespace {

// "/a/bin/../share/x/" and "/a/share/x" are one folder.
fs::path Tidy(const fs::path& p) {
  fs::path n = p.lexically_normal();
  // Normalising keeps a trailing slash, which leaves the filename empty; the parent of
  // "/a/share/x/" is "/a/share/x". A root path stays as it is.
  if (!n.has_filename() && n.has_parent_path() && n != n.root_path()) n = n.parent_path();
  return n;
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // Sees through symbolic links but fails when a path does not exist; the error code keeps that
  // from throwing, and the tidied paths are compared instead.
  if (fs::equivalent(a, b, ec)) return true;
  return Tidy(a) == Tidy(b);
}

fs::path ExecutableDir() {
  // SDL allocates this string and the caller frees it, so it is copied into the path first.
  char* base = SDL_GetBasePath();  // resolved through /proc/self/exe on Linux, so symlinks lead home
  if (!base) return {};
  fs::path dir(base);
  SDL_free(base);
  return dir;
}

// A build tree says where its source tree's assets and its generated ones are in a file beside the
// programs it builds, so that the programs themselves hold no path of the folders they were built in.
void ReadBuildTree(AssetFolders::Facts& f) {
  if (f.executableDir.empty()) return;
  std::ifstream in(f.executableDir / "tolvane-tree.txt");
  std::string sourceAssets, generatedAssets;
  if (!std::getline(in, sourceAssets) || !std::getline(in, generatedAssets)) return;
  f.buildDir = f.executableDir;
  f.sourceAssets = sourceAssets;
  f.generatedAssets = generatedAssets;
}

// What the build compiled in and the build tree it runs from, if any; the same for the whole run.
const AssetFolders::Facts& BuiltIn() {
  static const AssetFolders::Facts facts = [] {
    AssetFolders::Facts f;
    f.executableDir = ExecutableDir();
    ReadBuildTree(f);
#ifdef TOLVANE_DATA_FROM_BIN
    f.dataFromBin = TOLVANE_DATA_FROM_BIN;
#endif
#ifdef TOLVANE_INSTALLED_DATA
    f.installedData = TOLVANE_INSTALLED_DATA;
#endif
    return f;
  }();
  return facts;
}

}  // namespace

std::vector<fs::path> AssetFolders::Search(const Facts& facts) {
  std::vector<fs::path> folders;
  auto add = [&folders](const fs::path& folder) {
    if (folder.empty()) return;
    const fs::path tidy = Tidy(folder);
    // A repeated folder keeps its first, higher-priority place.
    if (std::find(folders.begin(), folders.end(), tidy) == folders.end()) folders.push_back(tidy);
  };
  add(facts.override);
  const bool inBuildTree =
      !facts.buildDir.empty() && !facts.executableDir.empty() && SameFolder(facts.executableDir, facts.buildDir);
  if (inBuildTree) {
    add(facts.sourceAssets);
    add(facts.generatedAssets);
    return folders;
  }
  // Joined to an empty executable folder, the relative path would be looked up from the working
  // directory.
  if (!facts.executableDir.empty() && !facts.dataFromBin.empty()) add(facts.executableDir / facts.dataFromBin);
  add(facts.installedData);
  return folders;
}

AssetFolders::Facts AssetFolders::Current() {
  Facts facts = BuiltIn();
  // A variable set to an empty string counts as unset.
  if (const char* env = std::getenv("TOLVANE_ASSETS"); env && *env) facts.override = env;
  return facts;
}

std::vector<fs::path> AssetFolders::Folders() { return Search(Current()); }

}  // namespace engine
