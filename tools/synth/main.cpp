// Writes the game's sound clips (mono Ogg Vorbis) into the folder given on the command line.
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Effects.h"
#include "Music.h"

namespace {

// Pairs an output file's base name with a deferred generator, so building the list synthesizes
// nothing; main calls `make` for one clip at a time, then writes and checks it before the next.
struct Job {
  std::string name;
  std::function<synth::Clip()> make;
};

std::vector<Job> Jobs() {
  using namespace synth;
  std::vector<Job> jobs;
  for (int v = 0; v < 3; ++v) {
    const std::string n = std::to_string(v + 1);
    // `v` is captured by value because the lambda runs after this loop has ended. Takes count from
    // 0 but file names from 1, so v = 0 becomes "Jump1".
    jobs.push_back({"Jump" + n, [v] { return MakeJump(v); }});
    jobs.push_back({"Wee" + n, [v] { return MakeWee(v); }});
    jobs.push_back({"Splash" + n, [v] { return MakeSplash(v); }});
  }
  jobs.push_back({"Earned", MakeEarned});
  jobs.push_back({"Comment", MakeComment});
  jobs.push_back({"Collission", MakeCollision});
  jobs.push_back({"Broken", MakeBroken});
  jobs.push_back({"Buy", MakeBuy});
  jobs.push_back({"Click", MakeClick});
  jobs.push_back({"Music", MakeMusic});
  return jobs;
}

double ToDb(double v) { return 20.0 * std::log10(std::max(v, 1e-9)); }

// Reads a written file back and reports its length, peak and loudness, so a bad clip shows in the build log.
// The length must come back to the sample: the game times a sound's playing state by it.
bool Report(const std::string& path, std::size_t frames) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return false;
  std::vector<float> data(static_cast<std::size_t>(info.frames));
  sf_readf_float(file, data.data(), info.frames);
  sf_close(file);
  double peak = 0, sum = 0;
  for (float s : data) {
    peak = std::max(peak, static_cast<double>(std::abs(s)));
    sum += static_cast<double>(s) * s;
  }
  const double rms = data.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(data.size()));
  // The step heard when the clip repeats, from last sample back to first; it matters most for
  // looping music.
  const double seam = data.empty() ? 0.0 : std::abs(data.back() - data.front());
  std::printf("%-16s %6.3f s  %d Hz  peak %6.1f dBFS  rms %6.1f dBFS  end-start %.4f\n",
              std::filesystem::path(path).filename().c_str(), static_cast<double>(info.frames) / info.samplerate,
              info.samplerate, ToDb(peak), ToDb(rms), seam);
  // Only format and length decide the result; peak, loudness and seam are just printed.
  return info.channels == 1 && info.samplerate == synth::kRate && info.frames == static_cast<sf_count_t>(frames);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  // With an error code this doesn't throw, and a folder that already exists is no error.
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), error.message().c_str());
    return 1;
  }
  const auto begin = std::chrono::steady_clock::now();
  for (const Job& job : Jobs()) {
    const std::string path = (dir / (job.name + ".ogg")).string();
    const synth::Clip clip = job.make();
    // Report runs only after a successful write. The first failure ends the run with exit code 1,
    // leaving earlier clips on disk.
    if (!clip.Write(path) || !Report(path, clip.size())) {
      std::fprintf(stderr, "failed to write %s\n", path.c_str());
      return 1;
    }
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
  std::printf("sounds written in %.2f s\n", took.count());
  return 0;
}
