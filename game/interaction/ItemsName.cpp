#include "game/interaction/ItemsName.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "core/FieldCodecs.h"
#include "game/interaction/ObjectTrigger.h"

namespace hw {

HW_REGISTER(ItemsName) {
  t.field("nameText", &ItemsName::nameText);
  t.field("audioSource", &ItemsName::audioSource);
  t.field("clip", &ItemsName::clip);
  t.field("audioPlace", &ItemsName::audioPlace);
  t.field("showGameObj", &ItemsName::showGameObj);
}

void ItemsName::start() { objectTrigger = world().findFirst<ObjectTrigger>(); }

void ItemsName::update() {
  if (objectTrigger->triggerObject != &object()) {
    nameText->getComponent<Text>()->setEnabled(false);
    return;
  }
  if (!audioSource || isAudioEvent) return;
  for (auto& o : showGameObj) o->setActive(true);
  audioSource->placement().setPosition(audioPlace->position());
  audioSource->getComponent<AudioSource>()->playOneShot(clip);
  isAudioEvent = true;
}

}  // namespace hw
