/*
 * Hands its panel number to the tutorial manager on contact, then destroys its own object.
 */
#include "game/flow/TutTrigger.h"

#include "core/FieldCodecs.h"
#include "game/flow/TutorialManager.h"

namespace hw {

HW_REGISTER(TutTrigger) {
  HW_FIELD(tiggerNo);
  HW_FIELD(tutManager);
}

// The lookup replaces any reference loaded through the field.
void TutTrigger::start() { tutManager = world().findFirst<TutorialManager>(); }

void TutTrigger::onTriggerEnter(Collider& /*other*/) {
  tutManager->colliderNo = tiggerNo;
  tutManager->isTrigger = true;
  world().destroy(object());
}

}  // namespace hw
