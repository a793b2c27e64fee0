// Events bound to the reading of one note: a ball set in the hall and pushed across it, once
// per scene, and the laughter volume switched on (off from the start until then).
#pragma once

#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hw {

class rotateNotes;

class NotesEvents : public Behaviour {
 public:
  // The note whose reading starts the events.
  Ref<hw::rotateNotes> rotateNotes;
  Ref<SceneObject> simpleBall;
  Ref<Placement> ballPosinHall;
  // The push; 0 after use.
  float ballspeed = 0;
  Ref<SceneObject> babyLaughCollider;

  void start() override;
  void update() override;

 private:
  HW_DESCRIBED(NotesEvents);
  bool isParanomal = false;
};

}  // namespace hw
