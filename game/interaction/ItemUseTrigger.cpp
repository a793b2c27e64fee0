/*
 * Polls one item's isItemUsed flag and, from its use on, applies the configured door, visibility
 * and sound reactions.
 */
#include "game/interaction/ItemUseTrigger.h"

#include "core/FieldCodecs.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/interaction/Rotate3DObj.h"
#include "game/puzzles/InspectItems.h"

namespace hw {

HW_REGISTER(ItemUseTrigger) {
  HW_FIELD(rotate3DObj);
  HW_FIELD(doubleDoorScriptRotate);
  HW_FIELD(showObj);
  HW_FIELD(hideObj);
  HW_FIELD(audioSource);
  HW_FIELD(audioClip);
  HW_FIELD(audioClipPlace);
}

void ItemUseTrigger::update() {
  if (!rotate3DObj.last().isItemUsed) return;
  // The door is optional, and so is the sound below.
  if (doubleDoorScriptRotate) doubleDoorScriptRotate->isLocked = false;
  for (auto& o : showObj) o->setActive(true);
  for (auto& o : hideObj) o->setActive(false);
  // Latched apart from the lines above, which repeat every frame and would otherwise restart the
  // sound.
  if (audioSource && !isAudioPlayed) {
    audioSource->placement().setPosition(audioClipPlace->position());
    audioSource->getComponent<AudioSource>()->playOneShot(audioClip);
    isAudioPlayed = true;
  }
}

}  // namespace hw
