/*
 * Chooses a game identifier as it wakes and marks its object to survive loads, but passes itself
 * to no ad service.
 */
#include "game/flow/KovexAdManager.h"

#include "core/FieldCodecs.h"
#include "engine/ads/Ads.h"
#include "game/flow/AdSetup.h"

namespace hw {

HW_REGISTER(KovexAdManager) {
  HW_FIELD(_androidGameId);
  HW_FIELD(_iOsGameId);
  HW_FIELD(_testMode);
  HW_FIELD(_enablePerPlacementMode);
  HW_OP(InitializeAds);
}

void KovexAdManager::awake() {
  keepOneAdManager(*this);
  // Runs even on a surplus copy, since its destruction waits for the end of the frame.
  InitializeAds();
}

void KovexAdManager::InitializeAds() {
  // The registered field goes along as an argument; the result lands in _gameId.
  _gameId = runningOnIos(world()) ? Ads::identifierFor(world(), Ads::Identifier::IosGameId, _iOsGameId)
                                  : Ads::identifierFor(world(), Ads::Identifier::AndroidGameId, _androidGameId);
}

void KovexAdManager::onInitializationComplete() { logLine("Kovex Ads initialization complete."); }

void KovexAdManager::onInitializationFailed(AdError error, const std::string& message) {
  logLine(std::string("Kovex Ads Initialization Failed: ") + adErrorName(error) + " - " + message);
}

}  // namespace hw
