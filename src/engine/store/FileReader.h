#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Reads a whole file that comes from outside the program (the save, the settings, a replay, art, sound)
// without ever waiting on it or taking more memory than its kind may need: it is opened without blocking,
// so a FIFO or a device cannot hold the open, refused unless it is a regular file, and refused past a cap.
class FileReader {
 public:
  enum class Outcome { Missing, Read, Refused };
  struct Result {
    Outcome outcome = Outcome::Missing;
    std::string text;
    std::string why;  // when refused: one short clause, "it is a FIFO, not a regular file"
  };

  // Caps by kind: far above anything the program writes or ships, far below what would hurt.
  static constexpr std::size_t kSaveCap = 1 << 20;
  static constexpr std::size_t kSettingsCap = 64 << 10;
  static constexpr std::size_t kReplayCap = 256 << 20;
  static constexpr std::size_t kAssetCap = 16 << 20;  // a piece of art or a sound

  // Missing when nothing is there (a dangling link included).
  static Result Read(const std::filesystem::path& file, std::size_t cap);
  // "64 KB", "1 MB": a cap as the messages say it.
  static std::string SizeText(std::size_t bytes);
};

}  // namespace engine
