/*
 * Keeps an interstitial requested ahead of need. Waking picks the unit identifier, starting asks
 * for the first load, and each show is followed by another load. The service answers through the
 * listener methods, of which only the two failures leave a log line.
 */
#include "game/flow/KovexInterstatialAds.h"

#include "core/FieldCodecs.h"
#include "engine/ads/Ads.h"
#include "game/flow/AdSetup.h"

namespace hw {

HW_REGISTER(KovexInterstatialAds) {
  HW_FIELD(_androidAdUnitId);
  HW_FIELD(_iOsAdUnitId);
  HW_OP(LoadAd);
  HW_OP(ShowAd);
}

void KovexInterstatialAds::awake() {
  // Must be set before LoadAd or ShowAd runs, as both send this identifier to the service.
  _adUnitId = runningOnIos(world())
                  ? Ads::identifierFor(world(), Ads::Identifier::InterstitialIos, _iOsAdUnitId)
                  : Ads::identifierFor(world(), Ads::Identifier::InterstitialAndroid, _androidAdUnitId);
}

void KovexInterstatialAds::start() { LoadAd(); }

// With adverts off neither call logs nor asks anything.
void KovexInterstatialAds::LoadAd() {
  if (!Ads::enabled(world())) return;
  logLine("Loading Ad: " + _adUnitId);
  Ads::load(world(), _adUnitId, *this);
}

void KovexInterstatialAds::ShowAd() {
  if (!Ads::enabled(world())) return;
  logLine("Showing Ad: " + _adUnitId);
  Ads::show(world(), _adUnitId, *this);
  // Requested straight after the show call, without waiting for the advert to finish or even to
  // succeed.
  LoadAd();
}

void KovexInterstatialAds::onAdLoaded(const std::string&) {}

void KovexInterstatialAds::onAdFailedToLoad(const std::string& adUnitId, AdError error, const std::string& message) {
  logLine("Error loading Ad Unit: " + adUnitId + " - " + adErrorName(error) + " - " + message);
}

void KovexInterstatialAds::onShowFailure(const std::string& adUnitId, AdError error, const std::string& message) {
  logLine("Error showing Ad Unit " + adUnitId + ": " + adErrorName(error) + " - " + message);
}

// Start, click and completion change nothing here, so their handlers are empty.
void KovexInterstatialAds::onShowStart(const std::string&) {}
void KovexInterstatialAds::onShowClick(const std::string&) {}
void KovexInterstatialAds::onShowComplete(const std::string&, AdCompletion) {}

}  // namespace hw
