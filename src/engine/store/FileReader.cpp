/*
 * Loads a file into a string under a size cap, telling a missing file from a refused one. Read
 * opens and closes the descriptor, and ReadOpen does the checks and the reading in between, so its
 * early returns need no cleanup.
 */
#include "engine/store/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// What a file that is not a regular one is, for the message.
std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

FileReader::Result Refused(std::string why) { return {FileReader::Outcome::Refused, "", std::move(why)}; }

std::string TooLarge(std::size_t cap) {
  return "it is larger than " + FileReader::SizeText(cap) + ", the most it may be";
}

// Reads at most cap + 1 bytes, so a file that grows after fstat is caught too.
FileReader::Result ReadOpen(int fd, std::size_t cap) {
  // Asks about the open descriptor, not the path, so what is checked is what is read even if the
  // path is replaced meanwhile.
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Refused(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return Refused("it is " + KindOf(st.st_mode) + ", not a regular file");
  if (static_cast<std::uintmax_t>(st.st_size) > cap) return Refused(TooLarge(cap));
  FileReader::Result result{FileReader::Outcome::Read, {}, {}};
  // The spare byte lets the end of file show without growing the buffer: 100 bytes get room for
  // 101, and the next read returns 0.
  result.text.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == result.text.size()) {
      if (done > cap) return Refused(TooLarge(cap));
      // Limited to cap + 1, so a full buffer of that size proves the file too large. Otherwise 101
      // bytes grow to 101 * 2 + 4096 = 4298.
      result.text.resize(std::min(cap + 1, done * 2 + 4096));
    }
    const ssize_t n = ::read(fd, result.text.data() + done, result.text.size() - done);
    // A signal cut the call short before it read anything, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Refused(std::strerror(errno));
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done > cap) return Refused(TooLarge(cap));
  result.text.resize(done);
  return result;
}

}  // namespace

FileReader::Result FileReader::Read(const std::filesystem::path& file, std::size_t cap) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    return Refused(std::strerror(errno));
  }
  Result result = ReadOpen(fd, cap);
  ::close(fd);
  return result;
}

std::string FileReader::SizeText(std::size_t bytes) {
  // Uses a unit only when it divides evenly: 65536 gives "64 KB", but 1536 gives "1536 bytes".
  if (bytes >= (1 << 20) && bytes % (1 << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= (1 << 10) && bytes % (1 << 10) == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace engine
