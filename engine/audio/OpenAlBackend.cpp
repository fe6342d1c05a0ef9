/*
 * Plays the engine's voices through one OpenAL device and context. Open settles which driver will
 * be used, then creates the device and context that the destructor later takes down. CreateVoice
 * hands out integer handles, which the other voice methods look up in sources_; a handle not found
 * there is ignored. Start joins the two halves: BufferFor turns a clip into an OpenAL buffer, and
 * Apply sets the voice's parameters on its source. Update repeats just the Apply part for a voice
 * that is already set up.
 */
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// OpenAL Soft reads its driver list once, at its first call, and gives up on a machine without
// a sound card instead of falling back. So the default device is tried in a child process first;
// the child's ALSA complaints go to /dev/null.
bool DefaultDeviceOpens() {
  const pid_t child = fork();
  if (child < 0) return true;  // cannot probe: just try
  if (child == 0) {
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, STDERR_FILENO);
      dup2(devnull, STDOUT_FILENO);
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    // _exit skips the exit handlers and stream flushing inherited from the parent; the exit code
    // is the probe's whole answer.
    _exit(device ? 0 : 1);
  }
  // A sound server that hangs must not hang the game: after two seconds the probe counts as failed.
  int status = 0;
  // 200 polls with a 10 ms sleep make up the two seconds. WNOHANG returns 0 while the child still
  // runs, so a quick answer ends the wait early.
  for (int waited = 0; waited < 200; ++waited) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    // A child that died from a signal, such as a crash inside a driver, fails WIFEXITED and counts
    // as no device.
    if (done == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // With no exit status to be had, the answer is unknown, so it is treated like a failed fork.
    if (done < 0) return true;
    usleep(10000);
  }
  kill(child, SIGKILL);
  // Collects the killed child so that it does not remain as a zombie.
  waitpid(child, &status, 0);
  return false;
}

Vector3 ToAl(const Vector3& v) {
  return {v.x, v.y, -v.z};
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open() {
  const bool userChoseDriver = std::getenv("ALSOFT_DRIVERS") != nullptr;
  if (!userChoseDriver && !DefaultDeviceOpens()) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    Log::Warning("audio: no sound device answers; playing through OpenAL's null driver (silent)");
  }
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    Log::Info("audio: OpenAL could not open a device");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  // A context that exists but cannot be made current is destroyed before the device, because a
  // device with contexts left cannot be closed.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    Log::Info("audio: OpenAL could not create a context");
    return nullptr;
  }
  // Gain is full up to the reference distance, then falls as reference / distance at rolloff 1,
  // and stops falling at the maximum distance. With a reference of 2, a source 8 away plays at
  // 0.25.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context));
}

OpenAlBackend::~OpenAlBackend() {
  // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still uses.
  // The context is released as current before it is destroyed.
  for (auto& [voice, source] : sources_) {
    alSourceStop(source);
    alDeleteSources(1, &source);
  }
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.name);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

int OpenAlBackend::CreateVoice() {
  ALuint source = 0;
  // Clears an older error, so that the check below sees just the result of alGenSources.
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return 0;
  // The counter is raised before use, so handles start at 1 and 0 stays free to mean failure.
  // Handles of destroyed voices are not given out again.
  sources_[++lastVoice_] = source;
  return lastVoice_;
}

void OpenAlBackend::DestroyVoice(int voice) {
  auto found = sources_.find(voice);
  if (found == sources_.end()) return;
  alSourceStop(found->second);
  alDeleteSources(1, &found->second);
  sources_.erase(found);
}

unsigned int OpenAlBackend::BufferFor(const std::shared_ptr<AudioClip>& clip) {
  const ClipSamples* samples = DecodedSamples(*clip);
  // 0 tells Start that there is nothing to play.
  if (!samples || samples->frames == 0) return 0;
  Buffer& buffer = buffers_[clip.get()];
  // A clip freed and another allocated at the same address must not play the old sound.
  if (buffer.name != 0 && buffer.clip.lock() == clip) return buffer.name;
  // A new map entry has name 0 and gets a buffer here; an entry left by a dead clip keeps its
  // buffer name and receives new samples.
  if (buffer.name == 0) alGenBuffers(1, &buffer.name);
  // The weak reference lets the lookup recognise the clip without keeping it alive.
  buffer.clip = clip;
  const ALenum format = samples->channels >= 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  std::vector<std::int16_t> folded;
  const std::vector<std::int16_t>* data = &samples->data;
  if (samples->channels > 2) {
    // OpenAL takes mono or stereo: keep the first two channels of each frame.
    folded.reserve(static_cast<std::size_t>(samples->frames) * 2);
    // Samples are interleaved: with 6 channels, frame 2 starts at sample 12, and samples 12 and 13
    // are kept.
    for (int f = 0; f < samples->frames; ++f)
      for (int c = 0; c < 2; ++c)
        folded.push_back(samples->data[static_cast<std::size_t>(f * samples->channels + c)]);
    data = &folded;
  }
  alBufferData(buffer.name, format, data->data(), static_cast<ALsizei>(data->size() * sizeof(std::int16_t)),
               samples->frequency);
  return buffer.name;
}

void OpenAlBackend::Apply(unsigned int source, const VoiceParams& params) {
  alSourcef(source, AL_GAIN, params.gain);
  // OpenAL requires a positive pitch, so zero and negative values are raised to 0.01.
  alSourcef(source, AL_PITCH, params.pitch > 0.01f ? params.pitch : 0.01f);
  alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
  if (params.spatial) {
    const Vector3 p = ToAl(params.position);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(source, AL_POSITION, p.x, p.y, p.z);
    alSourcef(source, AL_REFERENCE_DISTANCE, params.minDistance);
    alSourcef(source, AL_MAX_DISTANCE, params.maxDistance);
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
  } else {
    // A non-spatial voice sits exactly on the listener and has no rolloff, so moving the listener
    // does not change it.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  }
}

void OpenAlBackend::Start(int voice, const std::shared_ptr<AudioClip>& clip, float offsetSeconds,
                          const VoiceParams& params) {
  auto found = sources_.find(voice);
  if (found == sources_.end() || !clip) return;
  const ALuint source = found->second;
  // OpenAL rejects a new buffer on a playing or paused source, so the source is stopped first. The
  // voice therefore falls silent even when the clip turns out to have no samples.
  alSourceStop(source);
  const unsigned int buffer = BufferFor(clip);
  if (buffer == 0) return;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  Apply(source, params);
  // The offset refers to the attached buffer, so it is set after AL_BUFFER; on a stopped source it
  // takes effect at the next play.
  alSourcef(source, AL_SEC_OFFSET, offsetSeconds);
  alSourcePlay(source);
}

void OpenAlBackend::Stop(int voice) {
  if (auto found = sources_.find(voice); found != sources_.end()) alSourceStop(found->second);
}

void OpenAlBackend::SetPaused(int voice, bool paused) {
  auto found = sources_.find(voice);
  if (found == sources_.end()) return;
  // alSourcePlay resumes a paused source where it halted, but starts a stopped one from the
  // beginning.
  if (paused)
    alSourcePause(found->second);
  else
    alSourcePlay(found->second);
}

void OpenAlBackend::Update(int voice, const VoiceParams& params) {
  if (auto found = sources_.find(voice); found != sources_.end()) Apply(found->second, params);
}

void OpenAlBackend::SetListener(const ListenerParams& listener) {
  const Vector3 p = ToAl(listener.position);
  const Vector3 f = ToAl(listener.forward);
  const Vector3 u = ToAl(listener.up);
  alListener3f(AL_POSITION, p.x, p.y, p.z);
  // OpenAL expects six floats here, the forward vector followed by the up vector.
  const ALfloat orientation[] = {f.x, f.y, f.z, u.x, u.y, u.z};
  alListenerfv(AL_ORIENTATION, orientation);
  alListenerf(AL_GAIN, 1.0f);  // the listener volume is folded into each voice's gain
}

}  // namespace engine
