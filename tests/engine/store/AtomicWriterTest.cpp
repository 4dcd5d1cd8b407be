#include "engine/store/AtomicWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using engine::AtomicWriter;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The failed steps of a write are the store's tests' business (they make each one fail); here, what is
// written where.
TEST(AtomicWriter, ReplacesARegularFileWholeAndFollowsALinkToIt) {
  e2e::TempDir dir;
  e2e::WriteFile(dir / "real.json", "old");
  fs::create_symlink("real.json", dir / "link.json");
  EXPECT_EQ(AtomicWriter::Write(dir / "link.json", "new"), std::nullopt);
  EXPECT_EQ(Read(dir / "real.json"), "new");
  EXPECT_TRUE(fs::is_symlink(dir / "link.json")) << "the link stays";
  EXPECT_THAT(Names(dir.Path()), testing::ElementsAre("link.json", "real.json")) << "no temporary left";
}

// Only a regular file is replaced: a FIFO, a folder or a device where the file should be is a failure
// and stays as it was (a link to /dev/zero must never replace the device).
TEST(AtomicWriter, SomethingThatIsNotARegularFileIsLeftAsItIs) {
  struct Case {
    const char* name;
    void (*make)(const fs::path&);
  };
  const Case cases[] = {
      {"FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }},
      {"folder", [](const fs::path& f) { fs::create_directory(f); }},
      {"link to /dev/null", [](const fs::path& f) { fs::create_symlink("/dev/null", f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    c.make(dir / "out.png");
    const fs::file_status before = fs::symlink_status(dir / "out.png");
    const auto failure = AtomicWriter::Write(dir / "out.png", "picture");
    ASSERT_NE(failure, std::nullopt);
    EXPECT_THAT(failure->text, testing::HasSubstr("is not a regular file, and is left as it is"));
    EXPECT_EQ(fs::symlink_status(dir / "out.png").type(), before.type());
    EXPECT_THAT(Names(dir.Path()), testing::ElementsAre("out.png"));
  }
}

}  // namespace
