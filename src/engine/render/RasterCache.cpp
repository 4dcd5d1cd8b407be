/*
 * Keeps rasters as files in one folder, each holding a short header followed by bare pixel rows.
 * Load and Save both go through PathOf, which hashes the art's content and adds the size, so the
 * same art and size lead to the same file. An empty path from there turns either call into a
 * no-op. Load checks the file's length and header before it creates a surface, and Trim deletes
 * files by age to hold the folder under its limit.
 */
#include "engine/render/RasterCache.h"

#include <SDL2/SDL.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/AtomicWriter.h"
#include "engine/store/FileReader.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::array<char, 8> kMagic{'T', 'V', 'R', 'A', 'S', 'T', 'E', 'R'};

// Empty until SetFolder runs, and PathOf takes that as keeping nothing.
fs::path& Folder() {
  static fs::path folder;
  return folder;
}

// Hex SHA-256 of an art file's content; empty when it cannot be taken.
std::string DigestOf(const std::string& art) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
  unsigned int length = 0;
  std::string digest;
  // EVP_Digest returns 1 on success; the empty string returned otherwise makes PathOf give no
  // path.
  if (EVP_Digest(art.data(), art.size(), md.data(), &length, EVP_sha256(), nullptr) != 1) return digest;
  static constexpr char kHex[] = "0123456789abcdef";
  for (unsigned int i = 0; i < length; ++i) {
    // High half of the byte first: 0xAB gives "a", then "b". SHA-256's 32 bytes become 64
    // characters.
    digest += kHex[md[i] >> 4];
    digest += kHex[md[i] & 15];
  }
  return digest;
}

// Written and read back as raw memory, in the machine's own byte order. Changing a field changes
// the file format and the length Load expects.
struct Header {
  std::array<char, 8> magic;
  std::uint32_t width;
  std::uint32_t height;
};

}  // namespace

void RasterCache::SetFolder(fs::path folder) { Folder() = std::move(folder); }

fs::path RasterCache::DefaultFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // A relative XDG_CACHE_HOME is passed over, and HOME is tried next.
  if (xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "tolvane" / "rasters";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".cache" / "tolvane" / "rasters";
  return {};
}

fs::path RasterCache::PathOf(const std::string& art, int width, int height) {
  if (Folder().empty()) return {};
  const std::string digest = DigestOf(art);
  if (digest.empty()) return {};
  return Folder() / (digest + "-" + std::to_string(width) + "x" + std::to_string(height) + ".argb");
}

SDL_Surface* RasterCache::Load(const std::string& art, int width, int height) {
  const fs::path path = PathOf(art, width, height);
  if (path.empty()) return nullptr;
  // Four bytes a pixel: 64 x 32 needs 8192, and with the 16-byte header the file must be 8208
  // bytes long.
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  const FileReader::Result read = FileReader::Read(path, sizeof(Header) + bytes);
  // Only a file of exactly this raster's size with its header is one this program wrote.
  if (read.outcome != FileReader::Outcome::Read || read.text.size() != sizeof(Header) + bytes) return nullptr;
  Header header{};
  std::memcpy(&header, read.text.data(), sizeof header);
  if (header.magic != kMagic || header.width != static_cast<std::uint32_t>(width) ||
      header.height != static_cast<std::uint32_t>(height))
    return nullptr;
  SDL_Surface* raster = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!raster) return nullptr;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // Row by row, because SDL may pad a surface's rows: pitch can be larger than width * 4, while
  // the file has no padding.
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<char*>(raster->pixels) + y * raster->pitch,
                read.text.data() + sizeof header + static_cast<std::size_t>(y) * row, row);
  return raster;
}

void RasterCache::Save(const std::string& art, const SDL_Surface& raster) {
  if (raster.format->format != SDL_PIXELFORMAT_ARGB8888) return;
  const fs::path path = PathOf(art, raster.w, raster.h);
  if (path.empty()) return;
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  const Header header{kMagic, static_cast<std::uint32_t>(raster.w), static_cast<std::uint32_t>(raster.h)};
  std::string data(reinterpret_cast<const char*>(&header), sizeof header);
  const std::size_t row = static_cast<std::size_t>(raster.w) * 4;
  for (int y = 0; y < raster.h; ++y) data.append(static_cast<const char*>(raster.pixels) + y * raster.pitch, row);
  // Whole or not at all: a run reading it meanwhile sees the old file or the new one. One that cannot be
  // written is simply not kept.
  if (!AtomicWriter::Write(path, data)) Trim();
}

void RasterCache::Trim() {
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, fs::path>> rasters;
  std::uintmax_t bytes = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(Folder(), ec)) {
    if (e.path().extension() != ".argb") continue;
    bytes += e.file_size(ec);
    rasters.emplace_back(e.last_write_time(ec), e.path());
  }
  // Pairs sort by write time first, so the oldest files lead; the path only settles ties.
  std::sort(rasters.begin(), rasters.end());
  for (const auto& [when, path] : rasters) {
    if (bytes <= kMaxBytes) break;
    // The size is taken before the file is gone. A file that cannot be removed still counts, so
    // the loop goes on to the next oldest.
    const std::uintmax_t size = fs::file_size(path, ec);
    if (fs::remove(path, ec)) bytes -= size;
  }
}

}  // namespace engine
