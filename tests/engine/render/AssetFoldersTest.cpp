/*
 * Checks the ordered list of folders that AssetFolders::Search returns for a set of facts about
 * where the program runs. The cases vary only the override and the executable's folder; the build
 * and install paths stay fixed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/AssetFolders.h"

using engine::AssetFolders;

namespace {

struct FoldersCase {
  const char* name;
  const char* override;
  const char* executableDir;
  std::vector<std::string> expected;
};

TEST(AssetFolders, TheOverrideFirstThenTheDevelopmentTreeOrTheInstalledData) {
  const FoldersCase cases[] = {
      {"run from its build tree", "", "/src/build/", {"/src/assets", "/src/build/assets"}},
      {"run from its build tree, overridden", "/mods", "/src/build", {"/mods", "/src/assets", "/src/build/assets"}},
      {"installed where it was built for", "", "/usr/bin/", {"/usr/share/tolvane"}},
      {"installed tree moved", "", "/opt/t/bin", {"/opt/t/share/tolvane", "/usr/share/tolvane"}},
      {"copied alone, overridden", "/mods/", "/home/me/bin", {"/mods", "/home/me/share/tolvane", "/usr/share/tolvane"}},
      {"executable's folder unknown", "", "", {"/usr/share/tolvane"}},
  };
  for (const FoldersCase& c : cases) {
    SCOPED_TRACE(c.name);
    AssetFolders::Facts facts;
    facts.override = c.override;
    facts.executableDir = c.executableDir;
    // An executable folder equal to this one, with or without a trailing slash, selects the two
    // development folders. A different known folder is joined with dataFromBin and comes before
    // installedData: /usr/bin gives /usr/share/tolvane, the same as installedData, which is then
    // listed once.
    facts.buildDir = "/src/build";
    facts.sourceAssets = "/src/assets";
    facts.generatedAssets = "/src/build/assets";
    facts.dataFromBin = "../share/tolvane";
    facts.installedData = "/usr/share/tolvane";
    std::vector<std::string> got;
    for (const auto& folder : AssetFolders::Search(facts)) got.push_back(folder.string());
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
