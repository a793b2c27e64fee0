// Adverts as behaviours reach them: free functions taking the world, as Input:: does. The
// listener is the calling behaviour itself, which implements the listener interfaces of
// AdService.h; its answers arrive at a later frame's Callbacks stage (AdsSystem.h).
#pragma once

#include <memory>
#include <string>

#include "engine/ads/AdService.h"
#include "engine/ads/AdSettings.h"
#include "engine/ads/AdsSystem.h"

namespace hw::Ads {

template <class L>
void initialize(World& world, const std::string& gameId, bool testMode, L& listener) {
  world.system<AdsSystem>().initialize(gameId, testMode, listener, listener);
}
template <class L>
void load(World& world, const std::string& adUnitId, L& listener) {
  world.system<AdsSystem>().load(adUnitId, listener, listener);
}
template <class L>
void show(World& world, const std::string& adUnitId, L& listener) {
  world.system<AdsSystem>().show(adUnitId, listener, listener);
}

// "No adverts now": a scare or a puzzle view holds adverts while it runs. A holder that is
// destroyed holds no more.
inline void holdAdverts(World& world, Component& holder, bool held) { world.system<AdsSystem>().hold(holder, held); }
inline bool advertShowing(World& world) { return world.system<AdsSystem>().showing(); }

// Replaces the world's service (the offline one by default).
inline void setService(World& world, std::unique_ptr<AdService> service) {
  world.system<AdsSystem>().setService(std::move(service));
}

}  // namespace hw::Ads
