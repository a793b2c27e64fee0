/*
 * Gives each door sound its own operation on one shared source: the clip is assigned first because
 * play() takes no clip and uses the one the source holds.
 */
#include "game/puzzles/PlayAudio.h"

#include "core/FieldCodecs.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace hw {

HW_REGISTER(PlayAudio) {
  HW_FIELD(soundSource);
  HW_FIELD(doorOpen);
  HW_FIELD(doorClose);
  HW_OP(DoorOpen);
  HW_OP(DoorClose);
}

void PlayAudio::DoorOpen() {
  soundSource->clip = doorOpen;
  soundSource->play();
}

void PlayAudio::DoorClose() {
  soundSource->clip = doorClose;
  soundSource->play();
}

}  // namespace hw
