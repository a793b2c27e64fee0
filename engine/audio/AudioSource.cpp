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
  auto* s = registered_ ? world().findSystem<AudioSystem>() : nullptr;
  return s && s->isPlaying(*this);
}

void AudioSource::onEnable() {
  world().system<AudioSystem>().add(*this);
  if (playOnAwake) play();
}

void AudioSource::onDisable() {
  if (auto* s = world().findSystem<AudioSystem>()) s->remove(*this);
}

HW_REGISTER(AudioSource) {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::rawVolume_);
  t.field("pitch", &AudioSource::pitch);
  t.field("loop", &AudioSource::loop);
  t.field("priority", &AudioSource::priority);
  t.field("mute", &AudioSource::mute);
  t.field("playOnAwake", &AudioSource::playOnAwake);
  t.field("minDistance", &AudioSource::minDistance);
  t.field("maxDistance", &AudioSource::maxDistance);
  t.field("spatialBlend", &AudioSource::spatialBlend);
  t.op("Play", &AudioSource::Play);
  t.op("Stop", &AudioSource::Stop);
  t.op("PlayOneShot", &AudioSource::PlayOneShotPath);
}

}  // namespace hw
