// Resources::LoadClip: WAV files through SDL's WAV reader, which every platform's SDL has.
#include <SDL2/SDL.h>

#include <cstdint>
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

struct Decoded {
  std::vector<std::int16_t> samples;
  int channels = 0;
  int rate = 0;
};

// The file's samples as 16-bit integers at its own rate and channel count.
std::optional<Decoded> Decode(const std::string& path, const std::string& file) {
  const FileReader::Result read = FileReader::Read(file, FileReader::kAssetCap);
  if (read.outcome != FileReader::Outcome::Read) {
    Log::Error("Sound " + path + " could not be read: " + (read.why.empty() ? "it is missing" : read.why));
    return std::nullopt;
  }
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(read.text.data(), static_cast<int>(read.text.size()));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &data, &length)) {
    Log::Error("Sound " + path + " could not be read: " + SDL_GetError());
    return std::nullopt;
  }
  std::optional<Decoded> decoded;
  SDL_AudioCVT cvt{};
  if (spec.channels != 1 && spec.channels != 2) {
    Log::Error("Sound " + path + " has " + std::to_string(spec.channels) + " channels; 1 or 2 expected");
  } else if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels, spec.freq) <
             0) {
    Log::Error("Sound " + path + " has a sample format that cannot be read: " + SDL_GetError());
  } else {
    std::vector<Uint8> bytes(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(bytes.data(), data, length);
    cvt.buf = bytes.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed) SDL_ConvertAudio(&cvt);
    const std::size_t converted = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    decoded = Decoded{std::vector<std::int16_t>(converted / sizeof(std::int16_t)), spec.channels, spec.freq};
    std::memcpy(decoded->samples.data(), bytes.data(), decoded->samples.size() * sizeof(std::int16_t));
  }
  SDL_FreeWAV(data);
  return decoded;
}

// The clip's format and length now; its samples, which only a sound device needs, are read again
// when it first asks for them.
std::shared_ptr<AudioClip> ReadWav(std::string_view path, const std::string& file) {
  const std::optional<Decoded> decoded = Decode(std::string(path), file);
  if (!decoded) return nullptr;
  const auto frames = static_cast<std::int64_t>(decoded->samples.size()) / decoded->channels;
  return std::make_shared<AudioClip>(std::string(path), frames, decoded->channels, decoded->rate,
                                     [path = std::string(path), file] {
                                       auto again = Decode(path, file);
                                       return again ? std::move(again->samples) : std::vector<std::int16_t>{};
                                     });
}

}  // namespace

std::shared_ptr<AudioClip> Resources::LoadClip(std::string_view path) {
  // Held weakly: a clip lives as long as a source uses it, and loading it again while it does is free.
  static std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> cache;
  if (auto it = cache.find(path); it != cache.end())
    if (auto clip = it->second.lock()) return clip;
  const std::string file = Resources::Locate(path, ".wav");
  if (file.empty()) {
    static std::set<std::string, std::less<>> reported;  // one line per missing path
    if (reported.emplace(path).second) Log::Error("Missing sound: " + std::string(path));
    return nullptr;
  }
  auto clip = ReadWav(path, file);
  if (clip) cache[std::string(path)] = clip;
  return clip;
}

}  // namespace engine
