// Resources::LoadClip: WAV files through libsndfile.
#include <sndfile.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/device/Log.h"
#include "engine/render/Resources.h"

namespace engine {

namespace {

std::shared_ptr<AudioClip> ReadWav(std::string_view path, const std::string& file) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  if (!sf) {
    Log::Error("Sound " + std::string(path) + " could not be read: " + sf_strerror(nullptr));
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip;
  if (info.channels == 1 || info.channels == 2) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames) * info.channels);
    const sf_count_t read = sf_readf_short(sf, samples.data(), info.frames);
    samples.resize(static_cast<std::size_t>(read) * info.channels);
    clip = std::make_shared<AudioClip>(std::string(path), std::move(samples), info.channels, info.samplerate);
  } else {
    Log::Error("Sound " + std::string(path) + " has " + std::to_string(info.channels) + " channels; 1 or 2 expected");
  }
  sf_close(sf);
  return clip;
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
