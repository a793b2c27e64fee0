/*
 * Lists the component with its world's AudioSystem on enable and takes it off again on disable.
 */
#include "engine/audio/AudioListener.h"

#include "core/FieldCodecs.h"
#include "engine/audio/AudioSystem.h"

namespace hw {

void AudioListener::onEnable() { world().system<AudioSystem>().add(*this); }

void AudioListener::onDisable() {
  if (auto* s = world().findSystem<AudioSystem>()) s->remove(*this);
}

HW_REGISTER(AudioListener) {}

}  // namespace hw
