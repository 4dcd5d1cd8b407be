#pragma once

#include <filesystem>
#include <vector>

namespace engine {

// Where the game's art, materials and sounds are looked for. A resource is taken from the first folder
// that holds it, in this order:
// 1. $TOLVANE_ASSETS, an override that may hold only some of the files;
// 2. for a program run from a build tree (its tolvane-tree.txt beside it): the source tree's assets and
//    the build tree's generated ones (a development build never picks up an older installed copy);
// 3. otherwise the data folder where it is installed: beside the executable first (<bin>/../share/tolvane,
//    so an installed tree can be moved), then the one under the prefix it was built for.
class AssetFolders {
 public:
  struct Facts {
    std::filesystem::path override;       // $TOLVANE_ASSETS; empty when unset
    std::filesystem::path executableDir;  // the folder of the running program; empty when unknown
    // The development tree; empty for a program that does not run from one.
    std::filesystem::path buildDir;
    std::filesystem::path sourceAssets;
    std::filesystem::path generatedAssets;
    std::filesystem::path dataFromBin;    // relative to the executable's folder
    std::filesystem::path installedData;  // absolute: <prefix>/share/tolvane
  };

  // The folders to search, in order, without repeats.
  static std::vector<std::filesystem::path> Search(const Facts& facts);
  // The facts of this program: its environment, where it runs from and what its build compiled in.
  static Facts Current();
  // Search(Current()).
  static std::vector<std::filesystem::path> Folders();
};

}  // namespace engine
