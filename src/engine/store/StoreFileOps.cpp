/*
 * Carries out the steps of a store write with plain system calls. Apart from Remove, each reports
 * failure by its return value and leaves the reason in errno for the caller to read at once.
 */
#include "engine/store/StoreFileOps.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace engine {

int StoreFileOps::CreateNew(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

bool StoreFileOps::WriteAll(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    // A write may take only part: if 4096 of 10000 bytes go, the next starts at 4096 with 5904
    // left.
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // Zero sets no errno, so one is supplied.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool StoreFileOps::Sync(int fd) { return ::fsync(fd) == 0; }

bool StoreFileOps::Close(int fd) { return ::close(fd) == 0; }

bool StoreFileOps::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool StoreFileOps::SyncFolder(const std::filesystem::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // Some file systems cannot sync a folder at all; that is no failure of this write.
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  // Saved because the close may overwrite it.
  int err = errno;
  ::close(fd);
  errno = err;
  return ok;
}

void StoreFileOps::Remove(const std::filesystem::path& path) { ::unlink(path.c_str()); }

}  // namespace engine
