/*
 * Keeps the list of sounding voices and moves it forward once per frame. Calls from sources only
 * queue requests; the audio stage then finds the ears, turns requests into voices, pushes current
 * settings to the output, mixes and advances the playheads. Playheads run on game time rather than
 * on the output's position, so voices start, end and loop alike when nothing is mixed. Requests
 * and voices hold plain pointers to their sources, so a source has to be removed before it goes
 * away. A voice whose source is null has been stopped and awaits erasure.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlOutput.h"
#include "engine/audio/WavFile.h"

namespace hw {

namespace {
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Full volume up to the minimum distance, a straight line down to silence at the maximum.
float linearRollOff(float distance, float minDistance, float maxDistance) {
  minDistance = std::max(0.0f, finiteOr(minDistance, 0));
  maxDistance = finiteOr(maxDistance, 0);
  // Testing the maximum first makes a maximum at or below the minimum a hard cut to silence, and a
  // finite distance reaching the division lies strictly between the two, so the divisor is
  // positive. With 1 and 500, a distance of 250.5 gives 1 - 249.5 / 499 = 0.5.
  if (distance >= maxDistance) return 0;
  if (distance <= minDistance) return 1;
  return 1 - (distance - minDistance) / (maxDistance - minDistance);
}
}  // namespace

AudioSystem::AudioSystem(World& world) : WorldSystem(world) {}

AudioSystem::~AudioSystem() {
  for (Voice& v : voices_) stopVoice(v);
}

AudioSystem::Output AudioSystem::openOutput(bool headless) {
  // Handles belong to the output that issued them, so voices let go of theirs before it is
  // destroyed.
  for (Voice& v : voices_) stopVoice(v);
  out_.reset();
  std::string whyNot;
  out_ = OpenAlOutput::open(headless, kSampleRate, whyNot);
  output_ = !out_ ? Output::Silent : headless ? Output::Loopback : Output::Device;
  if (!out_) diagnostic("audio: " + whyNot + "; the game runs silent");
  return output_;
}

bool AudioSystem::writeCapture(const std::string& path) const { return wav::write(path, captured_, 2, kSampleRate); }

// ---- sources and listeners ----

void AudioSystem::add(AudioSource& s) {
  if (s.registered_) return;
  s.registered_ = true;
  sources_.push_back(&s);
}

void AudioSystem::remove(AudioSource& s) {
  if (!s.registered_) return;
  // Must run before the source is forgotten: startRequested and advance follow the pointers held
  // in requests and voices.
  stopAll(s);
  s.registered_ = false;
  std::erase(sources_, &s);
}

void AudioSystem::add(AudioListener& l) {
  if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end()) listeners_.push_back(&l);
}

void AudioSystem::remove(AudioListener& l) { std::erase(listeners_, &l); }

void AudioSystem::requestPlay(AudioSource& s, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale) {
  if (!s.registered_ || !clip) return;
  // A second play in the same frame restarts: only the last one counts.
  if (!oneShot) std::erase_if(requests_, [&](const Request& r) { return r.source == &s && !r.oneShot; });
  requests_.push_back({&s, std::move(clip), oneShot, volumeScale});
}

void AudioSystem::stopAll(AudioSource& s) {
  std::erase_if(requests_, [&](const Request& r) { return r.source == &s; });
  for (Voice& v : voices_)
    if (v.source == &s) stopVoice(v);
  // stopVoice only marks a voice by clearing its source; erasing afterwards keeps the loop above
  // from changing the vector it walks.
  std::erase_if(voices_, [](const Voice& v) { return !v.source; });
}

bool AudioSystem::isPlaying(const AudioSource& s) const {
  // A queued request counts too, so a source reports playing right after play(), before the audio
  // step has made its voice.
  for (const Request& r : requests_)
    if (r.source == &s) return true;
  for (const Voice& v : voices_)
    if (v.source == &s) return true;
  return false;
}

double AudioSystem::playbackTime(const AudioSource& s) const {
  // The playhead counts clip frames: 22050 at a rate of 44100 is 0.5 seconds.
  for (const Voice& v : voices_)
    if (v.source == &s && !v.oneShot && v.clip->sampleRate > 0) return v.playhead / v.clip->sampleRate;
  return 0;
}

void AudioSystem::stopVoice(Voice& v) {
  if (out_ && v.handle) out_->stop(v.handle);
  v.handle = 0;
  v.source = nullptr;
}

// ---- the audio step ----

void AudioSystem::setMixVolumes(MixVolumes v) {
  // The finite check precedes the clamp, so NaN or infinity becomes full volume.
  auto unit = [](float x) { return mathf::clamp01(finiteOr(x, 1)); };
  volumes_ = {unit(v.master), unit(v.music), unit(v.effects)};
}

void setMixVolumes(World& world, MixVolumes volumes) { world.system<AudioSystem>().setMixVolumes(volumes); }

void AudioSystem::stage(FrameStage s) {
  if (s != FrameStage::Audio) return;
  Ears e = ears();
  startRequested(e);
  for (Voice& v : voices_) applySettings(v, e);
  float dt = world().time().deltaTime;
  // Mixing precedes advancing because advance stops voices that reach their end, and their last
  // samples must be rendered first.
  mix(dt);
  advance(dt);
  // After this frame's mix, so a loopback mix and the playheads stay in step: the frame in
  // which the app leaves still sounds its whole length, the one it returns in sounds none.
  if (world().suspended() != paused_) {
    paused_ = world().suspended();
    if (out_) out_->setPaused(paused_);
  }
}

AudioSystem::Ears AudioSystem::ears() const {
  for (AudioListener* l : listeners_)
    if (l->isActiveAndEnabled()) return {l->placement().position(), l->placement().rotation()};
  if (Ref<SceneObject> cam = world().findWithTag("MainCamera"))
    return {cam->placement().position(), cam->placement().rotation()};
  return {Vector3::zero(), Quaternion::identity()};
}

void AudioSystem::startRequested(const Ears& e) {
  for (Request& r : requests_) {
    AudioSource& src = *r.source;
    if (!r.oneShot) {
      // Stopping the clip's old voice before the limit is checked frees its slot, so a restart
      // with all voices taken does not push out another sound.
      for (Voice& v : voices_)
        if (v.source == &src && !v.oneShot) stopVoice(v);
      std::erase_if(voices_, [](const Voice& v) { return !v.source; });
    }
    SoundRecord rec;
    rec.clip = r.clip->path;
    rec.source = src.object().path();
    rec.position = src.placement().position();
    rec.volume = src.volume() * r.volumeScale;
    rec.pitch = src.pitch;
    rec.maxDistance = src.maxDistance;
    rec.oneShot = r.oneShot;
    rec.time = world().time().time;
    rec.frame = world().time().frameCount;

    // Too many voices: the least important one goes (0 is the most important); on a tie
    // the sounds already playing keep their voices.
    int priority = std::clamp(src.priority, 0, 256);
    if (static_cast<int>(voices_.size()) >= kMaxVoices) {
      // max_element returns the first of equals and voices_ is in starting order, so among equally
      // unimportant voices the oldest is chosen. If the worst has priority 200, a new sound of 128
      // replaces it, while one of 200 is logged as dropped and never becomes a voice.
      auto worst = std::max_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
        return std::clamp(a.source->priority, 0, 256) < std::clamp(b.source->priority, 0, 256);
      });
      if (std::clamp(worst->source->priority, 0, 256) <= priority) {
        rec.dropped = true;
        started_.push_back(std::move(rec));
        continue;
      }
      stopVoice(*worst);
      voices_.erase(worst);
    }
    started_.push_back(std::move(rec));
    Voice v{&src, r.clip, r.oneShot, std::max(0.0f, finiteOr(r.volumeScale, 0)), 0.0, 0, ++voiceOrder_, 0.0f};
    // The handle stays 0 when the output cannot start the clip; the voice is still tracked and
    // ends on time, unheard.
    if (out_) v.handle = out_->start(v.clip);
    voices_.push_back(std::move(v));
    // Starting only prepares the output's voice; the update made in here sets its gain and
    // position and then plays it, unless the output is paused.
    applySettings(voices_.back(), e);
  }
  requests_.clear();
}

float AudioSystem::gainAtEars(const Voice& v, const Ears& e) const {
  const AudioSource& src = *v.source;
  if (src.mute) return 0;
  float blend = mathf::clamp01(finiteOr(src.spatialBlend, 0));
  float distance = (src.placement().position() - e.position).magnitude();
  // Blends between no fall-off and the full roll-off: a blend of 0.5 with a roll-off of 0.2 gives
  // 0.5 + 0.1 = 0.6.
  float fallOff = (1 - blend) + blend * linearRollOff(distance, src.minDistance, src.maxDistance);
  return src.volume() * v.volumeScale * fallOff;
}

void AudioSystem::sounding(std::vector<Sounding>& out) const {
  out.clear();
  if (paused_) return;
  for (const Voice& v : voices_)
    if (v.source) out.push_back({v.clip.get(), v.source, v.gain, v.order});
}

void AudioSystem::applySettings(Voice& v, const Ears& e) {
  if (!v.source) return;
  // Set before the output is checked, so sounding() reports gains in silent runs as well.
  v.gain = gainAtEars(v, e);
  if (!out_ || !v.handle) return;
  const AudioSource& src = *v.source;
  Vector3 offset = src.placement().position() - e.position;
  float blend = mathf::clamp01(finiteOr(src.spatialBlend, 0));
  float group = volumes_.master * (src.music ? volumes_.music : volumes_.effects);
  float gain = v.gain * group;
  // Undoing the listener's rotation gives the direction as heard from the ears. A blend of 0
  // shrinks it to nothing, which centres the sound; the length has no effect on loudness, as the
  // output's own distance model is off.
  Vector3 direction = (Quaternion::inverse(e.rotation) * offset) * blend;
  if (!direction.isFinite()) direction = Vector3::zero();
  float pitch = std::max(0.0f, finiteOr(src.pitch, 1));
  out_->update(v.handle, gain, pitch, direction, !v.oneShot && src.loop);
}

// Renders exactly the samples of the game time that passed, carrying the fraction over, so
// the mix stays in step with the frames and is the same on every run.
void AudioSystem::mix(float dt) {
  bool loopback = out_ && out_->isLoopback();
  if (!loopback && !capture_) return;
  mixedTime_ += dt;
  // Rounding the running total instead of each step keeps errors from adding up. With steps of
  // 1/64 second, 689.0625 samples each, the first seven render 689 and the eighth 690, as the
  // total of 5512.5 rounds to 5513.
  int64_t target = std::llround(mixedTime_ * kSampleRate);
  int frames = static_cast<int>(std::max<int64_t>(0, target - mixedFrames_));
  mixedFrames_ += frames;
  if (frames == 0) return;
  // Two values per stereo frame, zeroed so that a capture without a loopback output receives
  // silence.
  scratch_.assign(static_cast<size_t>(frames) * 2, 0.0f);
  if (loopback) out_->render(scratch_.data(), frames);
  if (capture_) captured_.insert(captured_.end(), scratch_.begin(), scratch_.end());
}

void AudioSystem::advance(float dt) {
  for (Voice& v : voices_) {
    if (!v.source) continue;
    const AudioSource& src = *v.source;
    double frames = static_cast<double>(v.clip->frames());
    v.playhead += static_cast<double>(dt) * v.clip->sampleRate * std::max(0.0f, finiteOr(src.pitch, 1));
    if (v.playhead < frames) continue;
    // The remainder keeps the overshoot, so a playhead of 1050 in a clip of 1000 frames goes on at
    // 50. An empty clip is stopped even when looping, since a remainder by zero is not a number.
    if (!v.oneShot && src.loop && frames > 0)
      v.playhead = std::fmod(v.playhead, frames);
    else
      stopVoice(v);
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.source; });
}

// ---- the application's entry points ----

void configureAudio(World& world, const AudioOptions& options) {
  AudioSystem& audio = world.system<AudioSystem>();
  // finishAudio takes an empty path as nothing to write, so a path given in window mode is
  // ignored.
  audio.wavOut = options.headless ? options.wavOut : std::string();
  // A headless run with no sound file has no one to hear it: the voices are tracked and
  // logged as ever, but nothing is mixed (OpenAL's context alone is 8 MB to fill).
  if (options.headless && audio.wavOut.empty()) return;
  audio.openOutput(options.headless);
  if (!audio.wavOut.empty()) audio.setCapture(true);
}

bool finishAudio(World& world) {
  AudioSystem* audio = world.findSystem<AudioSystem>();
  if (!audio || audio->wavOut.empty()) return true;
  // Cleared so that an older error is not reported as the cause; a failure that sets no errno is
  // reported as EIO.
  errno = 0;
  if (audio->writeCapture(audio->wavOut)) return true;
  diagnostic("audio: cannot write the sound \"" + audio->wavOut + "\": " + std::strerror(errno ? errno : EIO));
  return false;
}

}  // namespace hw
