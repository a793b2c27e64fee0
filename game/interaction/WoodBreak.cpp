/*
 * Polls the watched object's used flag and, once it has been seen set, plays a clip from this
 * object's place through a delayed sequence that update restarts.
 */
#include "game/interaction/WoodBreak.h"

#include "core/FieldCodecs.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/interaction/Rotate3DObj.h"

namespace hw {

HW_REGISTER(WoodBreak) {
  HW_FIELD(rotate3DObj);
  HW_FIELD(singleAudioSource);
  HW_FIELD(clip);
}

void WoodBreak::update() {
  if (rotate3DObj.last().isItemUsed)
    isItem = true;
  else if (!isItem)
    return;
  // Plays 0, 1 and 2 pass and 3 stops; isAudioPlay keeps a second sequence from starting during
  // the wait.
  if (i > 2 || isAudioPlay) return;
  singleAudioSource->placement().setPosition(placement().position());
  Ref<AudioSource> source = singleAudioSource->getComponent<AudioSource>();
  source->setVolume(volume);
  source->pitch = pitch - 0.2f;
  startSequence(Wait());
  isAudioPlay = true;
}

Sequence WoodBreak::Wait() {
  co_await wait(0.7f);
  singleAudioSource->getComponent<AudioSource>()->playOneShot(clip);
  isAudioPlay = false;
  ++i;
}

}  // namespace hw
