/*
 * Checks when an AudioSource counts as playing, whether a device voice sounds for it, and how
 * clips load from Ogg files. The playback tests run an AudioSystem without a device, so the
 * playing state follows from clip length, pitch and the engine's unscaled clock; they typically
 * start a source, step frames to just before and just after the expected end, and look at
 * IsPlaying. The device tests run in child processes and report through stderr and the exit code.
 * The loading tests write real files to a temporary folder and point TOLVANE_ASSETS at it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/device/Log.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/render/Resources.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::Engine;
using engine::GameObject;

namespace {

constexpr float kFrame = 0.05f;

// A mono clip of `seconds` at 1000 Hz, made in memory.
std::shared_ptr<AudioClip> Clip(double seconds) {
  return std::make_shared<AudioClip>("Test/Tone", std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000)),
                                     1, 1000);
}

// A running scene "Main" with an "Effects" group holding one source of a 1 s clip.
class AudioPlayback : public ::testing::Test {
 protected:
  AudioPlayback() {
    // The system is added before the scene loads so that it is there when the music, set to
    // playOnAwake, starts; false keeps it from opening a device.
    engine.AddSubsystem<AudioSystem>(false);
    engine.RegisterScene("Main", [this](engine::Scene& scene) {
      effects = &scene.CreateObject("Effects");
      GameObject& go = scene.CreateObject("Earned", &effects->transform());
      source = &go.AddComponent<AudioSource>();
      source->clip = Clip(1.0);
      GameObject& music = scene.CreateObject("Music");
      background = &music.AddComponent<AudioSource>();
      background->clip = Clip(2.0);
      background->loop = true;
      background->playOnAwake = true;
    });
    engine.LoadScene("Main");
  }
  // Runs frames until `seconds` of unscaled time have passed since the start.
  void RunUntil(double seconds) {
    while (engine.time().unscaledTime + 1e-9 < seconds) engine.Frame(kFrame);
  }

  Engine engine;
  GameObject* effects = nullptr;
  AudioSource* source = nullptr;
  AudioSource* background = nullptr;
};

struct PitchCase {
  float pitch;
  double stillPlayingAt;
  double stoppedAt;
};

class AudioPitch : public AudioPlayback, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(AudioPitch, PlaysForTheClipLengthOverPitchOnTheUnscaledClock) {
  const PitchCase c = GetParam();
  engine::Time::SetTimeScale(0.0f);  // a paused game does not hold sounds
  engine.Frame(kFrame);
  const double start = engine.time().unscaledTime;
  source->SetPitch(c.pitch);
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  RunUntil(start + c.stillPlayingAt);
  EXPECT_TRUE(source->IsPlaying());
  RunUntil(start + c.stoppedAt);
  EXPECT_FALSE(source->IsPlaying());
}

// The 1 s clip lasts 1 / pitch: 0.667 s at 1.5, between 0.6 and 0.7, and 2 s at 0.5.
INSTANTIATE_TEST_SUITE_P(Pitches, AudioPitch,
                         ::testing::Values(PitchCase{1.0f, 0.95, 1.05}, PitchCase{1.5f, 0.6, 0.7},
                                           PitchCase{0.5f, 1.95, 2.05}));

TEST_F(AudioPlayback, PlayRestartsAPlayingSource) {
  source->Play();
  RunUntil(0.8);
  // Starting over at 0.8 moves the end from 1.0 to 1.8, so the source plays at 1.5 and is done at
  // 1.85.
  source->Play();
  EXPECT_EQ(source->PlayCount(), 2);
  RunUntil(1.5);
  EXPECT_TRUE(source->IsPlaying());
  RunUntil(1.85);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioPlayback, PitchChangeWhilePlayingAffectsOnlyTheRest) {
  source->Play();
  RunUntil(0.5);
  source->SetPitch(0.5f);  // the other half of the clip now takes 1 s
  RunUntil(1.4);
  EXPECT_TRUE(source->IsPlaying());
  // The end falls at 0.5 + 0.5 / 0.5 = 1.5. Applying the new pitch to the whole clip would put it
  // at 2.0 and the source would still play here.
  RunUntil(1.55);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioPlayback, APauseHoldsTheClipWhereItStoodAndOnlyAPlayingSourcePauses) {
  source->SetPaused(true);
  EXPECT_FALSE(source->IsPaused()) << "nothing to hold";
  source->Play();
  RunUntil(0.4);
  source->SetPaused(true);
  EXPECT_TRUE(source->IsPaused());
  RunUntil(2.0);
  EXPECT_FALSE(source->IsPlaying());
  source->SetPaused(false);
  // From 2.0 the remaining 0.6 s run to 2.6, which lies between the two checks; time spent paused
  // does not count.
  RunUntil(2.55);  // 0.6 s of the clip were left
  EXPECT_TRUE(source->IsPlaying());
  RunUntil(2.65);
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  source->SetPaused(true);
  source->Stop();
  EXPECT_FALSE(source->IsPaused()) << "stopping clears the pause";
}

TEST_F(AudioPlayback, LoopPlaysUntilStoppedAndPlayOnAwakeStartsIt) {
  engine.Frame(kFrame);
  EXPECT_EQ(background->PlayCount(), 1);
  RunUntil(7.0);
  EXPECT_TRUE(background->IsPlaying());
  background->Stop();
  EXPECT_FALSE(background->IsPlaying());
}

TEST_F(AudioPlayback, InactiveOrDisabledSourcesAreSilentAndDoNotStart) {
  source->Play();
  effects->SetActive(false);  // the sound switch
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  // A refused Play leaves the count alone, so it counts actual starts; the disabled source and the
  // missing clip below are held to the same.
  EXPECT_EQ(source->PlayCount(), 1);
  effects->SetActive(true);
  EXPECT_FALSE(source->IsPlaying());  // re-activation does not resume an effect

  source->SetEnabled(false);
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  source->SetEnabled(true);
  source->clip = nullptr;
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->PlayCount(), 1);

  // Music switched off and on again starts over.
  engine.Frame(kFrame);
  // The music has already started once by playOnAwake. Unlike the effect, it starts again as soon
  // as its object is active, with no frame in between, which makes the count 2.
  background->gameObject().SetActive(false);
  EXPECT_FALSE(background->IsPlaying());
  background->gameObject().SetActive(true);
  EXPECT_TRUE(background->IsPlaying());
  EXPECT_EQ(background->PlayCount(), 2);
}

// OpenAL Soft reads its driver list once per process, so each device test runs in a fresh one.
class AudioDevice : public ::testing::Test {
 protected:
  // The threadsafe style runs the test binary anew for the child instead of only forking, so the
  // child reads the driver list afresh.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// For use inside EXPECT_EXIT: a failed EXPECT in the child process would not reach the parent, but
// what the child writes to stderr is compared there.
void Check(bool ok, const char* what) {
  if (!ok) std::fprintf(stderr, "failed: %s\n", what);
}

TEST_F(AudioDevice, OpeningTheDefaultDeviceIsQuietWithOrWithoutOne) {
  EXPECT_EXIT(
      {
        Engine engine;
        engine.AddSubsystem<AudioSystem>(true);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), ::testing::Eq(""));
}

TEST_F(AudioDevice, DeviceVoicesFollowTheSources) {
  // ALSOFT_DRIVERS has to be set before the engine opens the device. All 40 sources then count as
  // playing, but with fewer voices than sources the later ones take over the earliest, so
  // IsPlaying and DevicePlaying differ for source 0.
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "null", 1);  // a device that mixes into nothing
        Engine engine;
        AudioSystem& audio = engine.AddSubsystem<AudioSystem>(true);
        Check(audio.HasDevice(), "the null device opens");
        std::vector<AudioSource*> sources;
        engine.RegisterScene("Main", [&](engine::Scene& scene) {
          const auto clip = Clip(5.0);
          for (int i = 0; i < 40; ++i) {  // more than the pool of voices
            auto& source = scene.CreateObject("Source").AddComponent<AudioSource>();
            source.clip = clip;
            // The builder runs again on the second LoadScene and appends 40 more pointers. The
            // first 40 then point into the scene that is gone and are erased, after which index 39
            // is the last new source.
            sources.push_back(&source);
          }
        });
        engine.LoadScene("Main");
        for (AudioSource* s : sources) s->Play();
        engine.Frame(kFrame);
        bool allPlaying = true;
        for (AudioSource* s : sources) allPlaying = allPlaying && s->IsPlaying();
        Check(allPlaying, "the playing state does not depend on the voices");
        Check(!audio.DevicePlaying(*sources[0]), "the oldest voice was taken over");
        Check(audio.DevicePlaying(*sources[39]), "the newest source sounds");
        sources[39]->SetPitch(1.5f);
        sources[39]->Play();
        Check(audio.DevicePlaying(*sources[39]), "a restart keeps sounding");
        sources[39]->gameObject().SetActive(false);
        Check(!audio.DevicePlaying(*sources[39]), "deactivation silences the device voice");
        sources[38]->Stop();
        Check(!audio.DevicePlaying(*sources[38]), "stop silences the device voice");
        audio.SetMuted(true);
        Check(sources[37]->IsPlaying() && audio.DevicePlaying(*sources[37]), "mute keeps sources playing");
        engine.LoadScene("Main");  // the old clip goes, its device copy with it
        sources.erase(sources.begin(), sources.begin() + 40);
        for (AudioSource* s : sources) s->Play();
        engine.Frame(kFrame);
        Check(audio.DevicePlaying(*sources[39]), "a rebuilt scene plays again");
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), ::testing::Eq(""));
}

// An Ogg Vorbis file of a 441 Hz tone at `level` of full scale, written through libsndfile as the
// synthesiser writes the game's sounds.
void WriteClip(const std::filesystem::path& file, int channels, int rate, int frames, double level) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
  ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
  std::vector<float> samples(static_cast<std::size_t>(frames * channels));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Samples are interleaved, so dividing by the channel count gives the frame: in stereo,
    // samples 0 and 1 both belong to frame 0 and get the same value.
    const double t = static_cast<double>(i / channels) / rate;
    samples[i] = static_cast<float>(level * std::sin(2.0 * std::numbers::pi * 441.0 * t));
  }
  EXPECT_EQ(sf_writef_float(out, samples.data(), frames), frames);
  sf_close(out);
}

double PeakLevel(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  // Widened to int, as 32768, the magnitude of the lowest sample, does not fit a signed 16-bit
  // value. Dividing by 32768 makes a peak of 16384 a level of 0.5.
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak / 32768.0;
}

TEST(AudioClipLoading, LoadsOggByPathAndYieldsNoneForMissingOrDamagedOnes) {
  const testing_support::TempDir temp;
  const std::filesystem::path& root = temp.Path();
  std::filesystem::create_directories(root / "Sounds");
  WriteClip(root / "Sounds" / "Chime.ogg", 2, 22050, 11025, 0.5);
  // The file begins with the Ogg capture pattern but holds no stream, so it is found on disk and
  // fails in decoding.
  std::ofstream(root / "Sounds" / "Damaged.ogg") << "OggS but not really";
  setenv("TOLVANE_ASSETS", root.c_str(), 1);
  // Capturing must be on before the failing loads, because their messages are what
  // CapturedContaining searches.
  engine::Log::Capture(16);

  const auto clip = engine::Resources::LoadClip("Sounds/Chime");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->SampleRate(), 22050);
  EXPECT_DOUBLE_EQ(clip->Length(), 0.5);  // to the sample, as the playing state is timed by it
  ASSERT_EQ(clip->Samples().size(), 2u * 11025u);
  EXPECT_NEAR(PeakLevel(clip->Samples()), 0.5, 0.05);
  EXPECT_EQ(engine::Resources::LoadClip("Sounds/Chime"), clip);  // cached while in use

  EXPECT_EQ(engine::Resources::LoadClip("Sounds/Nothing"), nullptr);
  EXPECT_TRUE(engine::Log::CapturedContaining("Sounds/Nothing"));
  EXPECT_EQ(engine::Resources::LoadClip("Sounds/Damaged"), nullptr);
  EXPECT_TRUE(engine::Log::CapturedContaining("Sounds/Damaged could not be read"));

  engine::Log::Capture(0);
  unsetenv("TOLVANE_ASSETS");
}

TEST(AudioClipLoading, SamplesAreReadOnlyWhenFirstNeeded) {
  const testing_support::TempDir temp;
  const std::filesystem::path& root = temp.Path();
  std::filesystem::create_directories(root / "Sounds");
  WriteClip(root / "Sounds" / "Loop.ogg", 1, 8000, 4000, 0.25);
  setenv("TOLVANE_ASSETS", root.c_str(), 1);
  const auto clip = engine::Resources::LoadClip("Sounds/Loop");
  ASSERT_NE(clip, nullptr);
  // Rewritten louder before anything played it: the samples come from the file as it is when first
  // needed, while the length is the one read at load.
  WriteClip(root / "Sounds" / "Loop.ogg", 1, 8000, 8000, 0.75);
  EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
  // The first file had 4000 frames, 0.5 s at 8000 Hz, the second 8000. Finding 8000 samples shows
  // that they were read after the rewrite, while Length still reports the first file.
  ASSERT_EQ(clip->Samples().size(), 8000u);
  EXPECT_NEAR(PeakLevel(clip->Samples()), 0.75, 0.05);
  unsetenv("TOLVANE_ASSETS");
}

}  // namespace
