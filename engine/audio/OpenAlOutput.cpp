#include "engine/audio/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace hw {

namespace {
void toPcm(const float* in, size_t count, int16_t* out) {
  for (size_t i = 0; i < count; ++i) {
    float v = in[i];
    v = std::isfinite(v) ? std::fmax(-1.0f, std::fmin(1.0f, v)) : 0.0f;
    out[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
  }
}
}  // namespace

struct OpenAlOutput::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  // Clips stay alive while their buffer exists, so a pointer is never reused for another clip.
  struct Buffer {
    std::shared_ptr<AudioClip> clip;
    ALuint id;
  };
  std::unordered_map<const AudioClip*, Buffer> buffers;
  std::vector<ALuint> freeSources;
  std::vector<ALuint> voices;  // the sources given out and not stopped
  std::vector<ALuint> paused;  // the voices a pause stopped, to play on
  int sourceCount = 0;

  // A long clip plays from a queue of short buffers refilled as they are played, decoded
  // from its encoded bytes as it goes: starting it decodes a second, not the whole clip.
  static constexpr int kStreamBuffers = 3;
  static constexpr int kStreamFrames = 16384;
  struct Stream {
    ALuint source = 0;
    std::shared_ptr<AudioClip> clip;
    stb_vorbis* decoder = nullptr;
    ALuint buffers[kStreamBuffers] = {};
    bool loop = false, ended = false;
  };
  std::vector<std::unique_ptr<Stream>> streams;
  std::vector<float> streamFloats;
  std::vector<int16_t> streamPcm;

  Stream* streamOf(ALuint source) {
    for (auto& st : streams)
      if (st->source == source) return st.get();
    return nullptr;
  }
  // Decodes the next piece into `buffer` (wrapping to the start when looping); false at the end.
  bool fill(Stream& st, ALuint buffer) {
    const int channels = st.clip->channels;
    int got = 0;
    while (got < kStreamFrames && !st.ended) {
      int n = stb_vorbis_get_samples_float_interleaved(st.decoder, channels, streamFloats.data() + got * channels,
                                                       (kStreamFrames - got) * channels);
      if (n > 0) {
        got += n;
      } else if (st.loop) {
        stb_vorbis_seek_start(st.decoder);
      } else {
        st.ended = true;
      }
    }
    if (got == 0) return false;
    toPcm(streamFloats.data(), static_cast<size_t>(got * channels), streamPcm.data());
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, streamPcm.data(),
                 static_cast<ALsizei>(static_cast<size_t>(got * channels) * sizeof(int16_t)), st.clip->sampleRate);
    alSourceQueueBuffers(st.source, 1, &buffer);
    return true;
  }
  void refill(Stream& st) {
    ALint done = 0;
    alGetSourcei(st.source, AL_BUFFERS_PROCESSED, &done);
    for (ALint i = 0; i < done; ++i) {
      ALuint b = 0;
      alSourceUnqueueBuffers(st.source, 1, &b);
      fill(st, b);
    }
  }
  void closeStream(ALuint source) {
    for (size_t i = 0; i < streams.size(); ++i) {
      if (streams[i]->source != source) continue;
      alDeleteBuffers(kStreamBuffers, streams[i]->buffers);
      stb_vorbis_close(streams[i]->decoder);
      streams.erase(streams.begin() + static_cast<long>(i));
      return;
    }
  }

  void makeCurrent() const { alcMakeContextCurrent(context); }

  ALuint buffer(const std::shared_ptr<AudioClip>& clip) {
    if (auto it = buffers.find(clip.get()); it != buffers.end()) return it->second.id;
    const std::vector<float>& samples = clip->decoded();
    std::vector<int16_t> pcm(samples.size());
    toPcm(samples.data(), samples.size(), pcm.data());
    ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &id);
      id = 0;
    }
    buffers[clip.get()] = {clip, id};
    return id;
  }
};

std::unique_ptr<OpenAlOutput> OpenAlOutput::open(bool loopback, int sampleRate, std::string& whyNot) {
  std::unique_ptr<OpenAlOutput> out(new OpenAlOutput());
  out->impl_ = std::make_unique<Impl>();
  out->loopback_ = loopback;
  Impl& im = *out->impl_;
  if (loopback) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
      whyNot = "OpenAL has no loopback device (ALC_SOFT_loopback)";
      return nullptr;
    }
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    im.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // OpenAL starts every sound server's backend on its first device, the loopback one too (a
    // server connection each); a loopback run needs none of them. Only for that first open,
    // before the game starts any thread, and a driver list the player set is kept.
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    if (!drivers) setenv("ALSOFT_DRIVERS", "null", 0);
    if (openLoopback) im.device = openLoopback(nullptr);
    if (!drivers) unsetenv("ALSOFT_DRIVERS");
    if (!openLoopback || !im.renderSamples || !im.device) {
      whyNot = "the OpenAL loopback device does not open";
      return nullptr;
    }
    // Plain stereo panning, no head-related filters: the same numbers on every machine. No
    // effect sends (the game has no effect slots): their state in each of the context's 256
    // voices is 0.8 MB zero-filled at every start.
    ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                           ALC_STEREO_SOFT,
                           ALC_FORMAT_TYPE_SOFT,
                           ALC_FLOAT_SOFT,
                           ALC_FREQUENCY,
                           sampleRate,
                           ALC_HRTF_SOFT,
                           ALC_FALSE,
                           ALC_MAX_AUXILIARY_SENDS,
                           0,
                           0};
    im.context = alcCreateContext(im.device, attributes);
  } else {
    if (!(im.device = alcOpenDevice(nullptr))) {
      whyNot = "no audio device opens";
      return nullptr;
    }
    ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    im.context = alcCreateContext(im.device, attributes);
  }
  if (!im.context) {
    whyNot = "OpenAL refuses a context on the device";
    alcCloseDevice(im.device);
    im.device = nullptr;
    return nullptr;
  }
  im.makeCurrent();
  // Distance fall-off is computed by the audio system itself; OpenAL only pans.
  alDistanceModel(AL_NONE);
  alListener3f(AL_POSITION, 0, 0, 0);
  return out;
}

OpenAlOutput::~OpenAlOutput() {
  if (!impl_ || !impl_->context) return;
  Impl& im = *impl_;
  im.makeCurrent();
  while (!im.streams.empty()) {
    ALuint s = im.streams.back()->source;
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    im.closeStream(s);
  }
  for (ALuint s : im.freeSources) alDeleteSources(1, &s);
  for (auto& [clip, b] : im.buffers)
    if (b.id) alDeleteBuffers(1, &b.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(im.context);
  alcCloseDevice(im.device);
}

int OpenAlOutput::start(const std::shared_ptr<AudioClip>& clip) {
  Impl& im = *impl_;
  im.makeCurrent();
  const std::vector<unsigned char>* bytes = clip->streamBytes();
  stb_vorbis* decoder = nullptr;
  ALuint buffer = 0;
  if (bytes) {
    int error = 0;
    decoder = stb_vorbis_open_memory(bytes->data(), static_cast<int>(bytes->size()), &error, nullptr);
    if (!decoder) return 0;
  } else if (!(buffer = im.buffer(clip))) {
    return 0;
  }
  ALuint s = 0;
  if (!im.freeSources.empty()) {
    s = im.freeSources.back();
    im.freeSources.pop_back();
  } else {
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) {
      if (decoder) stb_vorbis_close(decoder);
      return 0;
    }
    ++im.sourceCount;
  }
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  if (decoder) {
    auto st = std::make_unique<Impl::Stream>();
    st->source = s;
    st->clip = clip;
    st->decoder = decoder;
    alGenBuffers(Impl::kStreamBuffers, st->buffers);
    const size_t values = static_cast<size_t>(Impl::kStreamFrames) * static_cast<size_t>(clip->channels);
    if (im.streamFloats.size() < values) {
      im.streamFloats.resize(values);
      im.streamPcm.resize(values);
    }
    alSourcei(s, AL_BUFFER, 0);
    for (ALuint b : st->buffers) im.fill(*st, b);
    im.streams.push_back(std::move(st));
  } else {
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
  }
  im.voices.push_back(s);
  return static_cast<int>(s);
}

void OpenAlOutput::update(int voice, float gain, float pitch, Vector3 direction, bool loop) {
  if (!voice) return;
  impl_->makeCurrent();
  ALuint s = static_cast<ALuint>(voice);
  alSourcef(s, AL_GAIN, gain);
  alSourcef(s, AL_PITCH, pitch);
  Impl::Stream* st = impl_->streamOf(s);
  if (st) {
    st->loop = loop;
    impl_->refill(*st);
  } else {
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  // OpenAL is right-handed with -z ahead; our +z ahead maps to its -z.
  alSource3f(s, AL_POSITION, direction.x, direction.y, -direction.z);
  ALint state = 0;
  alGetSourcei(s, AL_SOURCE_STATE, &state);
  // A stream that ran dry before its refill plays on from where its queue starts again.
  if ((state == AL_INITIAL || (st && state == AL_STOPPED && !st->ended)) && !paused_) alSourcePlay(s);
}

void OpenAlOutput::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  Impl& im = *impl_;
  im.makeCurrent();
  if (!paused) {
    // Voices started during the pause are still initial: their next update plays them.
    for (ALuint s : im.paused) alSourcePlay(s);
    im.paused.clear();
    return;
  }
  for (ALuint s : im.voices) {
    ALint state = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) continue;
    alSourcePause(s);
    im.paused.push_back(s);
  }
}

void OpenAlOutput::stop(int voice) {
  if (!voice) return;
  impl_->makeCurrent();
  ALuint s = static_cast<ALuint>(voice);
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, 0);
  impl_->closeStream(s);
  alSourceRewind(s);
  std::erase(impl_->voices, s);
  std::erase(impl_->paused, s);
  impl_->freeSources.push_back(s);
}

void OpenAlOutput::render(float* out, int frames) {
  if (!loopback_ || frames <= 0) return;
  impl_->makeCurrent();
  impl_->renderSamples(impl_->device, out, frames);
}

}  // namespace hw
