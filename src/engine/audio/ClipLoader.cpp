// Resources::LoadClip: Ogg Vorbis files, read like art (FileReader) and decoded from memory through
// libvorbisfile.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/device/Log.h"
#include "engine/render/Resources.h"
#include "engine/store/FileReader.h"

namespace engine {

namespace {

struct Format {
  std::int64_t frames = 0;
  int channels = 0;
  int rate = 0;
};

// The file's bytes as vorbisfile reads them: in order, with seeks (it finds the length at the end).
struct Bytes {
  std::string data;
  std::size_t at = 0;
};

std::size_t ReadBytes(void* out, std::size_t size, std::size_t count, void* source) {
  auto& bytes = *static_cast<Bytes*>(source);
  const std::size_t n = std::min(size * count, bytes.data.size() - bytes.at);
  std::memcpy(out, bytes.data.data() + bytes.at, n);
  bytes.at += n;
  return size ? n / size : 0;
}

int SeekBytes(void* source, ogg_int64_t offset, int whence) {
  auto& bytes = *static_cast<Bytes*>(source);
  const auto size = static_cast<ogg_int64_t>(bytes.data.size());
  const ogg_int64_t base = whence == SEEK_CUR ? static_cast<ogg_int64_t>(bytes.at) : whence == SEEK_END ? size : 0;
  if (base + offset < 0 || base + offset > size) return -1;
  bytes.at = static_cast<std::size_t>(base + offset);
  return 0;
}

long TellBytes(void* source) { return static_cast<long>(static_cast<Bytes*>(source)->at); }

// An open Vorbis stream over a file's bytes, closed when it goes.
class VorbisStream {
 public:
  VorbisStream(const std::string& path, const std::string& file) : path_(path) {
    const FileReader::Result read = FileReader::Read(file, FileReader::kAssetCap);
    if (read.outcome != FileReader::Outcome::Read) {
      Log::Error("Sound " + path + " could not be read: " + (read.why.empty() ? "it is missing" : read.why));
      return;
    }
    bytes_.data = read.text;
    const int error = ov_open_callbacks(&bytes_, &file_, nullptr, 0, {ReadBytes, SeekBytes, nullptr, TellBytes});
    open_ = error == 0;
    if (!open_) Log::Error("Sound " + path + " could not be read as Ogg Vorbis (error " + std::to_string(error) + ")");
  }
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;
  ~VorbisStream() {
    if (open_) ov_clear(&file_);
  }

  std::optional<Format> ReadFormat() {
    if (!open_) return std::nullopt;
    const vorbis_info* info = ov_info(&file_, -1);
    const ogg_int64_t frames = ov_pcm_total(&file_, -1);
    if (info == nullptr || frames < 0) {
      Log::Error("Sound " + path_ + " has no length that can be read");
      return std::nullopt;
    }
    if (info->channels != 1 && info->channels != 2) {
      Log::Error("Sound " + path_ + " has " + std::to_string(info->channels) + " channels; 1 or 2 expected");
      return std::nullopt;
    }
    return Format{frames, info->channels, static_cast<int>(info->rate)};
  }

  // Every sample as a 16-bit integer in the machine's byte order, channels interleaved.
  std::vector<std::int16_t> ReadSamples(const Format& format) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(format.frames * format.channels));
    const std::size_t bytes = samples.size() * sizeof(std::int16_t);
    auto* out = reinterpret_cast<char*>(samples.data());
    std::size_t done = 0;
    int section = 0;
    while (done < bytes) {
      const long got = ov_read(&file_, out + done, static_cast<int>(std::min<std::size_t>(bytes - done, 1 << 16)),
                               kBigEndian, 2, 1, &section);
      if (got == OV_HOLE) continue;  // a gap in the stream: its samples are simply not there
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    if (done < bytes) Log::Error("Sound " + path_ + " ended early; the rest is silence");
    return samples;
  }

 private:
  static constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;
  std::string path_;
  Bytes bytes_;
  OggVorbis_File file_{};
  bool open_ = false;
};

// The clip's format and length now; its samples, which only a sound device needs, are decoded again
// when it first asks for them.
std::shared_ptr<AudioClip> ReadClip(std::string_view path, const std::string& file) {
  const std::optional<Format> format = VorbisStream(std::string(path), file).ReadFormat();
  if (!format) return nullptr;
  return std::make_shared<AudioClip>(std::string(path), format->frames, format->channels, format->rate,
                                     [path = std::string(path), file] {
                                       VorbisStream again(path, file);
                                       const std::optional<Format> now = again.ReadFormat();
                                       return now ? again.ReadSamples(*now) : std::vector<std::int16_t>{};
                                     });
}

}  // namespace

std::shared_ptr<AudioClip> Resources::LoadClip(std::string_view path) {
  // Held weakly: a clip lives as long as a source uses it, and loading it again while it does is free.
  static std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> cache;
  if (auto it = cache.find(path); it != cache.end())
    if (auto clip = it->second.lock()) return clip;
  const std::string file = Resources::Locate(path, ".ogg");
  if (file.empty()) {
    static std::set<std::string, std::less<>> reported;  // one line per missing path
    if (reported.emplace(path).second) Log::Error("Missing sound: " + std::string(path));
    return nullptr;
  }
  auto clip = ReadClip(path, file);
  if (clip) cache[std::string(path)] = clip;
  return clip;
}

}  // namespace engine
