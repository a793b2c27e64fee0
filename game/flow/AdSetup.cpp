/*
 * Picks the platform branch for advert identifiers and guards the tagged initialiser object, where
 * a tag count above one marks the caller as surplus.
 */
#include "game/flow/AdSetup.h"

#include <vector>

namespace hw {

bool runningOnIos(World& world) { return world.app().platform() == RuntimePlatform::IPhone; }

void keepOneAdManager(Behaviour& initialiser) {
  std::vector<Ref<SceneObject>> managers;
  initialiser.world().findAllWithTag(kAdManagerTag, managers);
  if (managers.size() > 1) initialiser.world().destroy(initialiser.object());
  initialiser.object().keepAcrossLoads();
}

}  // namespace hw
