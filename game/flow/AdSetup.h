// What the advert behaviours share: which phone platform picks the identifiers, and the one
// ad-service initialiser object that survives scene loads.
#pragma once

#include "core/World.h"

namespace hw {

constexpr const char* kAdManagerTag = "Admanager";

// The iOS phone player; every other platform counts as Android.
bool runningOnIos(World& world);

// On creation: with more than one object tagged "Admanager" (the kept one included) the
// behaviour's own object goes at the end of the frame; either way it is marked to survive
// scene loads (which does not save one already on its way out).
void keepOneAdManager(Behaviour& initialiser);

}  // namespace hw
