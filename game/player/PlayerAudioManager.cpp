/*
 * Plays footsteps from a flag that PlayerMovementScript writes each time its walk step runs;
 * isFootStepPlaying spaces the sounds by time, not by clip length.
 */
#include "game/player/PlayerAudioManager.h"

#include "core/FieldCodecs.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace hw {

HW_REGISTER(PlayerAudioManager) {
  HW_FIELD(footStep);
  HW_FIELD(footStepAudio);
  HW_FIELD(isWalking);
  HW_FIELD(isFootStepPlaying);
}

void PlayerAudioManager::update() {
  if (!isWalking || isFootStepPlaying) return;
  const auto& clip = at(footStep, world().random().range(0, static_cast<int>(footStep.size())));
  footStepAudio->clip = clip;
  footStepAudio->playOneShot(clip);
  // Set before the sequence starts, so the next update returns early; a step at 3.0 s allows
  // another from about 4.0 s.
  isFootStepPlaying = true;
  startSequence(Wait());
}

Sequence PlayerAudioManager::Wait() {
  co_await wait(1.0f);
  isFootStepPlaying = false;
}

}  // namespace hw
