/*
 * Forwards a source's calls to the world's AudioSystem, which keeps the queued starts and the
 * sounding voices. Enabling registers the source with that system, disabling takes it out, and a
 * start asked for in between waits for the audio step.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "core/FieldCodecs.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

namespace hw {

float AudioSource::volume() const { return std::isnan(rawVolume_) ? 0.0f : mathf::clamp01(rawVolume_); }

void AudioSource::setVolume(float v) { rawVolume_ = std::isnan(v) ? 0.0f : mathf::clamp01(v); }

void AudioSource::play() {
  if (!isActiveAndEnabled() || !clip) return;
  // False marks the source's own clip, so this request replaces an earlier one still queued; the
  // scale of 1 leaves the source's volume unchanged.
  world().system<AudioSystem>().requestPlay(*this, clip, false, 1);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale) {
  if (!isActiveAndEnabled() || !oneShotClip) return;
  world().system<AudioSystem>().requestPlay(*this, std::move(oneShotClip), true, volumeScale);
}

void AudioSource::PlayOneShotPath(const std::string& clipPath) { playOneShot(assets::load<AudioClip>(clipPath)); }

void AudioSource::stop() {
  if (auto* s = registered_ ? world().findSystem<AudioSystem>() : nullptr) s->stopAll(*this);
}

bool AudioSource::isPlaying() const {
  // An unregistered source has neither requests nor voices, so the answer is false without a
  // lookup.
  auto* s = registered_ ? world().findSystem<AudioSystem>() : nullptr;
  return s && s->isPlaying(*this);
}

double AudioSource::time() const {
  auto* s = registered_ ? world().findSystem<AudioSystem>() : nullptr;
  return s ? s->playbackTime(*this) : 0.0;
}

void AudioSource::onEnable() {
  // Registration comes first because requestPlay ignores a source that is not registered, which
  // would lose the playOnAwake start.
  world().system<AudioSystem>().add(*this);
  if (playOnAwake) play();
}

void AudioSource::onDisable() {
  if (auto* s = world().findSystem<AudioSystem>()) s->remove(*this);
}

HW_REGISTER(AudioSource) {
  HW_FIELD(clip);
  t.field("volume", &AudioSource::rawVolume_);
  HW_FIELD(pitch);
  HW_FIELD(loop);
  HW_FIELD(priority);
  HW_FIELD(mute);
  HW_FIELD(playOnAwake);
  HW_FIELD(minDistance);
  HW_FIELD(maxDistance);
  HW_FIELD(spatialBlend);
  HW_FIELD(music);
  HW_OP(Play);
  HW_OP(Stop);
  t.op("PlayOneShot", &AudioSource::PlayOneShotPath);
}

}  // namespace hw
