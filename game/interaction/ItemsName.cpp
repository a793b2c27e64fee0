/*
 * Compares the probe's current object with its own each frame, hiding the name label while they
 * differ and running a one-time reveal when they match.
 */
#include "game/interaction/ItemsName.h"

#include "core/FieldCodecs.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/interaction/ObjectTrigger.h"

namespace hw {

HW_REGISTER(ItemsName) {
  HW_FIELD(nameText);
  HW_FIELD(audioSource);
  HW_FIELD(clip);
  HW_FIELD(audioPlace);
  HW_FIELD(showGameObj);
}

void ItemsName::start() { objectTrigger = world().findFirst<ObjectTrigger>(); }

void ItemsName::update() {
  if (objectTrigger->triggerObject != &object()) {
    nameText->getComponent<Text>()->setEnabled(false);
    return;
  }
  // The reveal depends on the sound source: with none set, showGameObj is not activated either.
  if (!audioSource || isAudioEvent) return;
  for (auto& o : showGameObj) o->setActive(true);
  audioSource->placement().setPosition(audioPlace->position());
  audioSource->getComponent<AudioSource>()->playOneShot(clip);
  isAudioEvent = true;
}

}  // namespace hw
