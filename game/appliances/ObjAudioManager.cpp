/*
 * Each frame compares what the probe rests on with targetObj and, while the inspect button reads
 * as pressed, plays the clip through the source on audioGameObj.
 */
#include "game/appliances/ObjAudioManager.h"

#include "core/FieldCodecs.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/interaction/InspectButton.h"
#include "game/interaction/ObjectTrigger.h"

namespace hw {

HW_REGISTER(ObjAudioManager) {
  HW_FIELD(audioClip);
  HW_FIELD(audioGameObj);
  HW_FIELD(pitch);
  HW_FIELD(volume);
  HW_FIELD(priority);
  HW_FIELD(targetObj);
}

void ObjAudioManager::start() {
  objTrigger = world().findFirst<ObjectTrigger>();
  inspectButton = world().findFirst<InspectButton>();
}

void ObjAudioManager::update() {
  // An absent target would match a probe that rests on nothing.
  if (!targetObj || objTrigger->triggerObject != targetObj || !inspectButton->isInspectButtonPressed) return;
  logLine("make a noise");
  // The source is set up and moved to the target before the play call. The emitter object itself
  // is moved, so it stays at the target afterwards.
  Ref<AudioSource> source = audioGameObj->getComponent<AudioSource>();
  source->pitch = pitch;
  source->setVolume(volume);
  source->priority = priority;
  audioGameObj->placement().setPosition(targetObj->placement().position());
  source->playOneShot(audioClip);
}

}  // namespace hw
