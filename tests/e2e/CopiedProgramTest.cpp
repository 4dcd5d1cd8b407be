// The program copied out of its build tree finds its data as an installed one does, or says what is
// missing and fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/ProgramRun.h"
#include "engine/render/AssetFolders.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunResult;
using e2e::TempDir;

// One row of the test's table: which data surrounds the copied program, and the exit code and
// message that must follow.
struct Layout {
  const char* name;
  bool images;        // <prefix>/share/tolvane/Images beside the copy
  bool sounds;        // <prefix>/share/tolvane/Sounds
  bool overrideData;  // TOLVANE_ASSETS names a folder with both
  int exitCode;
  const char* message;  // expected on standard error; "" for none
};

// Creates the folder even when both flags are false, so the bare rows still have an empty
// share/tolvane. Images come from the source tree and Sounds from beside the built binary, so each
// needs its own link. Because only links are made, removing the temporary folder leaves the real
// data in place.
void LinkData(const fs::path& folder, bool images, bool sounds) {
  fs::create_directories(folder);
  if (images) fs::create_directory_symlink(fs::path(TOLVANE_SOURCE_DIR) / "assets" / "Images", folder / "Images");
  if (sounds)
    fs::create_directory_symlink(fs::path(TOLVANE_BINARY).parent_path() / "assets" / "Sounds", folder / "Sounds");
}

TEST(CopiedProgram, FindsItsDataBesideItselfOrInTheOverrideAndElseFailsSayingWhatIsMissing) {
  if (fs::exists(engine::AssetFolders::Current().installedData))
    GTEST_SKIP() << "an installed copy of the game's data in " << engine::AssetFolders::Current().installedData
                 << " would be found";
  const Layout layouts[] = {
      {"data beside it", true, true, false, 0, ""},
      {"nothing beside it", false, false, false, 1, "the game's art and sounds cannot be found"},
      {"no sounds beside it", true, false, false, 1, "the game's sounds cannot be found"},
      {"no art beside it", false, true, false, 1, "the game's art cannot be found"},
      {"nothing beside it, all in the override", false, false, true, 0, ""},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    TempDir root;
    fs::create_directories(root / "bin");
    fs::copy_file(TOLVANE_BINARY, root / "bin" / "tolvane");
    LinkData(root / "share" / "tolvane", l.images, l.sounds);
    e2e::RunSpec spec;
    spec.program = (root / "bin" / "tolvane").string();
    // nullopt removes the variable from the child's environment, so a value set in the calling
    // shell cannot supply data to the rows that expect it to be missing.
    spec.env["TOLVANE_ASSETS"] = std::nullopt;
    if (l.overrideData) {
      LinkData(root / "override", true, true);
      spec.env["TOLVANE_ASSETS"] = (root / "override").string();
    }
    const RunResult r = e2e::RunProgram({"--headless", "--frames", "3", "--data-dir", (root / "data").string()}, spec);
    EXPECT_EQ(r.exitCode, l.exitCode) << r.err;
    // An empty message marks a row that must leave standard error empty. Otherwise a single line
    // must name both what is missing and the share/tolvane folder next to the copy's bin.
    if (*l.message) {
      ASSERT_EQ(r.ErrLines().size(), 1u) << r.err;
      EXPECT_NE(r.err.find(l.message), std::string::npos) << r.err;
      EXPECT_NE(r.err.find((root / "share" / "tolvane").string()), std::string::npos) << r.err;
      EXPECT_EQ(r.out, "");
    } else {
      EXPECT_EQ(r.err, "");
    }
  }
}

}  // namespace
