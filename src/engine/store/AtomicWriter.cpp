/*
 * Replaces a file by renaming a finished temporary over it. Write resolves links first, so the
 * temporary lies in the real file's folder, then sends each step through StoreFileOps and reports
 * the first that fails. Until the rename the old file is untouched, and a failure up to then
 * removes the temporary.
 */
#include "engine/store/AtomicWriter.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on links followed
constexpr int kNameAttempts = 8;

fs::path TemporaryBeside(const fs::path& file) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  // 64 random bits print as 16 hex digits, plus the terminating zero.
  char suffix[17];
  std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
  fs::path temp = file;
  temp += std::string(AtomicWriter::kTempInfix) + suffix;
  return temp;
}

// A new file of a free name beside `file`; its descriptor, or -1 with errno set.
int CreateTemporary(const fs::path& file, StoreFileOps& ops, fs::path& temp) {
  int fd = -1;
  for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
    temp = TemporaryBeside(file);
    fd = ops.CreateNew(temp);
    // Only a name already taken is worth another try; other errors would come back with a new
    // name.
    if (fd < 0 && errno != EEXIST) break;
  }
  return fd;
}

AtomicWriter::Failure Failed(int error, const std::string& step, const fs::path& file) {
  return {error, std::string(std::strerror(error)) + " while " + step + " " + file.filename().string()};
}

}  // namespace

int AtomicWriter::FollowLinks(fs::path& file) {
  // Forty links pass, as the last round looks at what the fortieth names; one more gives ELOOP.
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(st.st_mode)) return 0;
    std::error_code ec;
    fs::path target = fs::read_symlink(file, ec);
    if (ec) return ec.value();
    // A relative target counts from the link's own folder: a/link naming b/f leads to a/b/f.
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
  return ELOOP;
}

std::optional<AtomicWriter::Failure> AtomicWriter::Write(const fs::path& path, std::string_view data,
                                                         StoreFileOps* ops) {
  static StoreFileOps plain;
  StoreFileOps& io = ops ? *ops : plain;
  fs::path file = path;
  if (const int err = FollowLinks(file)) return Failed(err, "following the links from", path);
  struct stat st {};
  if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return Failure{EEXIST, file.filename().string() + " is not a regular file, and is left as it is"};
  fs::path temp;
  const int fd = CreateTemporary(file, io, temp);
  if (fd < 0) return Failed(errno, "creating", temp);
  std::optional<Failure> failure;
  // Keeps the first failure, so a later failing close does not hide why the write failed.
  const auto fail = [&](const char* step) {
    if (!failure) failure = Failed(errno, step, temp);
  };
  if (!io.WriteAll(fd, data))
    fail("writing");
  else if (!io.Sync(fd))
    fail("flushing");
  // Runs after a failed write too, so the descriptor is not leaked; its own error counts, as a
  // file system may report a lost write only here.
  if (!io.Close(fd)) fail("closing");
  if (!failure && !io.Rename(temp, file)) fail("renaming");
  if (failure) {
    io.Remove(temp);
    return failure;
  }
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  // A failure here comes after the rename: the new content is already in place, but may not
  // outlast a power cut.
  if (!io.SyncFolder(folder)) return Failed(errno, "flushing the folder of", file);
  return std::nullopt;
}

}  // namespace engine
