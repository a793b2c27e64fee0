/*
 * Starts the ad service as the object wakes, after the duplicate check, and receives the outcome
 * through its two listener methods, which only log it.
 */
#include "game/flow/KovexAds.h"

#include "core/FieldCodecs.h"
#include "engine/ads/Ads.h"
#include "game/flow/AdSetup.h"

namespace hw {

HW_REGISTER(KovexAds) {
  HW_FIELD(_androidGameId);
  HW_FIELD(_iOsGameId);
  HW_FIELD(_testMode);
  HW_FIELD(_enablePerPlacementMode);
  HW_OP(InitializeAds);
}

void KovexAds::awake() {
  keepOneAdManager(*this);
  InitializeAds();
}

void KovexAds::InitializeAds() {
  // Chosen before the adverts check, so _gameId is filled even with adverts off.
  _gameId = runningOnIos(world()) ? Ads::identifierFor(world(), Ads::Identifier::IosGameId, _iOsGameId)
                                  : Ads::identifierFor(world(), Ads::Identifier::AndroidGameId, _androidGameId);
  // Adverts switched off: the service is never asked, so nothing about adverts is logged.
  if (!Ads::enabled(world())) return;
  // Passing *this makes this behaviour the listener for the success or failure answer.
  Ads::initialize(world(), _gameId, _testMode, *this);
}

void KovexAds::onInitializationComplete() { logLine("Kovex Ads initialization complete."); }

void KovexAds::onInitializationFailed(AdError error, const std::string& message) {
  logLine(std::string("Kovex Ads Initialization Failed: ") + adErrorName(error) + " - " + message);
}

}  // namespace hw
