#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// The file operations a store write is made of, one virtual call each, so that tests can record them and
// make any one fail. The defaults are the plain POSIX calls; each failure leaves errno set.
class StoreFileOps {
 public:
  virtual ~StoreFileOps() = default;
  // A new file that did not exist, never through a symbolic link (O_CREAT | O_EXCL | O_NOFOLLOW); its
  // descriptor, or -1.
  virtual int CreateNew(const std::filesystem::path& path);
  virtual bool WriteAll(int fd, std::string_view data);
  // fsync: the file's contents reach the disk.
  virtual bool Sync(int fd);
  virtual bool Close(int fd);
  // Atomically replaces `to` with `from`.
  virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to);
  // fsync of the folder, so that a rename in it reaches the disk.
  virtual bool SyncFolder(const std::filesystem::path& dir);
  virtual void Remove(const std::filesystem::path& path);
};

}  // namespace engine
