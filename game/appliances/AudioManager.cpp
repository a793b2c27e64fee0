/*
 * Polls the ghost trigger each frame and reacts through two latches: isHorrorSound lets the sound
 * start only once, and isVolume, once set, keeps the fade running.
 */
#include "game/appliances/AudioManager.h"

#include "core/FieldCodecs.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/scares/GhostTrigger.h"

namespace hw {

HW_REGISTER(AudioManager) {
  HW_FIELD(audioSource);
  HW_FIELD(BGAmbience);
  HW_FIELD(soundeffects);
}

namespace {
// A thousand small steps a frame, each kept within full volume.
constexpr int kFadeSteps = 1000;
constexpr float kFadeStep = 0.000001f;
}  // namespace

void AudioManager::start() {
  ghostTrigger = world().findFirst<GhostTrigger>();
  audioSource->setVolume(0);
}

void AudioManager::update() {
  // Tested before the trigger, so the first rise comes one frame after the sound starts: 1000
  // steps of 0.000001 each frame.
  if (isVolume)
    for (int k = 0; k < kFadeSteps; ++k) audioSource->setVolume(audioSource->volume() + kFadeStep);
  if (ghostTrigger->isGhostTrigger && !isHorrorSound) {
    isVolume = true;
    audioSource->clip = at(soundeffects, 0);
    audioSource->playOneShot(at(soundeffects, 0));
    isHorrorSound = true;
  }
}

}  // namespace hw
