/*
 * Plays clips through a fixed pool of OpenAL sources, called voices, which AudioSource objects
 * borrow by number. StartVoice uploads the clip's samples once through BufferFor, lets PickVoice
 * choose a voice and records the borrower as its owner. Later calls go through Owned, which
 * ignores a number whose voice has since passed to another source. Without a device device_ stays
 * null, and each entry point then returns early or only records its state.
 */
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/Log.h"
#include "engine/loop/Engine.h"

namespace engine {

namespace {

constexpr int kMaxVoices = 32;

// Sound libraries report a missing device on stderr (ALSA, JACK); a machine without one must start
// quietly, so stderr points at /dev/null while the device opens.
class QuietStderr {
 public:
  QuietStderr() {
    // Flushed on both sides of the switch, so text buffered earlier still reaches the real stderr
    // and text buffered during it does not.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    // Redirects only when the old descriptor was saved, as the destructor could not restore it
    // otherwise.
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

struct AudioSystem::Device {
  struct Voice {
    ALuint source = 0;
    const AudioSource* owner = nullptr;
    std::uint64_t startSerial = 0;
  };
  struct Buffer {
    // Weak, so the device copy does not keep the clip alive; FreeUnusedBuffers looks for the
    // expired ones.
    std::weak_ptr<AudioClip> clip;
    ALuint buffer = 0;
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::vector<Voice> voices;
  std::vector<Buffer> buffers;
  std::uint64_t serial = 0;

  bool Open();
  void Close();
  ALuint BufferFor(const std::shared_ptr<AudioClip>& clip);
  std::size_t PickVoice(const AudioSource& owner, unsigned hint);
  // Voice 1 is voices[0]. A source may hold a number long after its voice was given away, so the
  // owner is compared as well as the range.
  Voice* Owned(const AudioSource& owner, unsigned voice) {
    if (voice == 0 || voice > voices.size() || voices[voice - 1].owner != &owner) return nullptr;
    return &voices[voice - 1];
  }
  void FreeUnusedBuffers();
};

bool AudioSystem::Device::Open() {
  // The last argument 0 keeps a value the user has already set.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  {
    QuietStderr quiet;
    device = alcOpenDevice(nullptr);
    if (device) context = alcCreateContext(device, nullptr);
  }
  if (!context || !alcMakeContextCurrent(context)) {
    Close();
    return false;
  }
  // A device may offer fewer sources than asked for; the pool is then as large as what was created
  // before the first error, and one voice is enough.
  for (int i = 0; i < kMaxVoices; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) break;
    voices.push_back({source});
  }
  if (voices.empty()) {
    Close();
    return false;
  }
  return true;
}

void AudioSystem::Device::Close() {
  // Sources go before buffers, since OpenAL will not delete a buffer still attached to a source,
  // and both go while the context is current. Open also calls this after a partial failure, hence
  // the null checks below.
  for (const Voice& v : voices) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  voices.clear();
  for (const Buffer& b : buffers) alDeleteBuffers(1, &b.buffer);
  buffers.clear();
  if (context) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    context = nullptr;
  }
  if (device) alcCloseDevice(device);
  device = nullptr;
}

ALuint AudioSystem::Device::BufferFor(const std::shared_ptr<AudioClip>& clip) {
  // Buffer numbers can be used again after deletion, so a matching number counts only if the
  // entry's clip is this very clip.
  for (const Buffer& b : buffers)
    if (b.buffer == clip->backendBuffer && b.clip.lock() == clip) return b.buffer;
  if (clip->Samples().empty() || (clip->Channels() != 1 && clip->Channels() != 2)) return 0;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  const ALenum format = clip->Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  alBufferData(buffer, format, clip->Samples().data(),
               static_cast<ALsizei>(clip->Samples().size() * sizeof(std::int16_t)), clip->SampleRate());
  // Covers both the generation and the upload. The clip is marked and listed only after success,
  // so a refused clip is tried again at its next start.
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    Log::Error("Sound device refused the clip " + clip->Path());
    return 0;
  }
  clip->backendBuffer = buffer;
  buffers.push_back({clip, buffer});
  return buffer;
}

// The owner's own voice, else an idle one, else the one playing longest.
std::size_t AudioSystem::Device::PickVoice(const AudioSource& owner, unsigned hint) {
  // Restarting on the same voice cuts off the source's earlier sound instead of layering a second
  // one over it.
  if (Owned(owner, hint)) return hint - 1;
  std::size_t oldest = 0;
  for (std::size_t i = 0; i < voices.size(); ++i) {
    ALint state = AL_STOPPED;
    alGetSourcei(voices[i].source, AL_SOURCE_STATE, &state);
    if (!voices[i].owner || state != AL_PLAYING) return i;
    // Matters only when every voice is busy: with start serials 7, 4 and 9 the second voice is
    // taken, and its former owner's number stops matching in Owned.
    if (voices[i].startSerial < voices[oldest].startSerial) oldest = i;
  }
  return oldest;
}

void AudioSystem::Device::FreeUnusedBuffers() {
  std::erase_if(buffers, [this](const Buffer& b) {
    if (!b.clip.expired()) return false;
    // A voice can still hold the buffer of a clip that is gone, for instance after its source was
    // given another clip. It is stopped and detached first, or the deletion would fail.
    for (Voice& v : voices) {
      ALint attached = 0;
      alGetSourcei(v.source, AL_BUFFER, &attached);
      if (static_cast<ALuint>(attached) != b.buffer) continue;
      alSourceStop(v.source);
      alSourcei(v.source, AL_BUFFER, 0);
      v.owner = nullptr;
    }
    alDeleteBuffers(1, &b.buffer);
    return true;
  });
}

AudioSystem::AudioSystem(bool openDevice) {
  if (!openDevice) return;
  // Handed to device_ only once fully open, so a non-null device_ always has at least one voice.
  auto device = std::make_unique<Device>();
  if (device->Open())
    device_ = std::move(device);
  else
    Log::Info("No sound device; sound is silent");
}

AudioSystem::~AudioSystem() {
  // Device has no destructor of its own; destroying it without Close would leave the OpenAL
  // handles open.
  if (device_) device_->Close();
}

AudioSystem* AudioSystem::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetSubsystem<AudioSystem>() : nullptr;
}

bool AudioSystem::HasDevice() const { return device_ != nullptr; }

void AudioSystem::SetMuted(bool muted) {
  muted_ = muted;
  // The listener's gain scales the whole mix, so each voice keeps its own gain and goes on running
  // while muted.
  if (device_) alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

unsigned AudioSystem::StartVoice(const AudioSource& owner, const std::shared_ptr<AudioClip>& clip, unsigned hint) {
  if (!device_ || !clip) return 0;
  const ALuint buffer = device_->BufferFor(clip);
  if (!buffer) return 0;
  const std::size_t index = device_->PickVoice(owner, hint);
  Device::Voice& v = device_->voices[index];
  // OpenAL refuses a new buffer on a source that is playing or paused, so the stop must come
  // first.
  alSourceStop(v.source);
  alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(v.source, AL_LOOPING, owner.loop ? AL_TRUE : AL_FALSE);
  // OpenAL takes only positive pitches; at 0 our clock holds the clip, the device nearly does.
  alSourcef(v.source, AL_PITCH, std::max(owner.Pitch(), 0.01f));
  alSourcef(v.source, AL_GAIN, std::max(owner.volume, 0.0f));
  alSourcePlay(v.source);
  v.owner = &owner;
  v.startSerial = ++device_->serial;
  return static_cast<unsigned>(index + 1);
}

void AudioSystem::StopVoice(const AudioSource& owner, unsigned voice) {
  if (!device_) return;
  if (Device::Voice* v = device_->Owned(owner, voice)) {
    alSourceStop(v->source);
    v->owner = nullptr;
  }
}

void AudioSystem::SetVoicePitch(const AudioSource& owner, unsigned voice, float pitch) {
  if (!device_) return;
  if (Device::Voice* v = device_->Owned(owner, voice)) alSourcef(v->source, AL_PITCH, std::max(pitch, 0.01f));
}

void AudioSystem::PauseVoice(const AudioSource& owner, unsigned voice, bool paused) {
  if (!device_) return;
  if (Device::Voice* v = device_->Owned(owner, voice)) {
    if (paused)
      alSourcePause(v->source);
    else
      alSourcePlay(v->source);
  }
}

bool AudioSystem::DevicePlaying(const AudioSource& source) const {
  if (!device_) return false;
  for (const Device::Voice& v : device_->voices) {
    if (v.owner != &source) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }
  return false;
}

void AudioSystem::AfterLateUpdate() {
  if (!device_) return;
  for (Device::Voice& v : device_->voices) {
    if (!v.owner) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING)
      alSourcef(v.source, AL_GAIN, std::max(v.owner->volume, 0.0f));
    else
      v.owner = nullptr;
  }
}

void AudioSystem::AfterSceneLoad() {
  if (device_) device_->FreeUnusedBuffers();
}

}  // namespace engine
