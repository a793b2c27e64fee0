/*
 * Keeps a rewarded advert requested ahead of need and logs what comes of it. Waking picks the unit
 * identifier, starting asks for the first load, and each show asks for another at once. Completion
 * is reported back through the listener and triggers a further load.
 */
#include "game/flow/KovexRewardedAds.h"

#include "core/FieldCodecs.h"
#include "engine/ads/Ads.h"
#include "game/flow/AdSetup.h"

namespace hw {

HW_REGISTER(KovexRewardedAds) {
  HW_FIELD(_androidAdUnitId);
  HW_FIELD(_iOsAdUnitId);
  HW_OP(LoadAd);
  HW_OP(ShowAd);
}

void KovexRewardedAds::awake() {
  // Besides naming the unit to load and show, this value is what onShowComplete compares against.
  _adUnitId = runningOnIos(world()) ? Ads::identifierFor(world(), Ads::Identifier::RewardedIos, _iOsAdUnitId)
                                    : Ads::identifierFor(world(), Ads::Identifier::RewardedAndroid, _androidAdUnitId);
}

void KovexRewardedAds::start() { LoadAd(); }

// With adverts off neither call logs nor asks anything.
void KovexRewardedAds::LoadAd() {
  if (!Ads::enabled(world())) return;
  logLine("Loading Ad: " + _adUnitId);
  Ads::load(world(), _adUnitId, *this);
}

void KovexRewardedAds::ShowAd() {
  if (!Ads::enabled(world())) return;
  Ads::show(world(), _adUnitId, *this);
  // Does not depend on the outcome, so a failed show is also followed by a load request.
  LoadAd();
}

void KovexRewardedAds::onAdLoaded(const std::string& adUnitId) { logLine("Ad Loaded: " + adUnitId); }

void KovexRewardedAds::onShowComplete(const std::string& adUnitId, AdCompletion completion) {
  // Both must hold: an answer for another unit, or any ending other than Completed, is ignored. A
  // completed advert thus brings two load requests, one from ShowAd and one here.
  if (adUnitId == _adUnitId && completion == AdCompletion::Completed) {
    logLine("Kovex Ads Rewarded Ad Completed");
    // No reward: the next advert is loaded, without the "Loading Ad" line.
    Ads::load(world(), _adUnitId, *this);
  }
}

void KovexRewardedAds::onAdFailedToLoad(const std::string& adUnitId, AdError error, const std::string& message) {
  logLine("Error loading Ad Unit " + adUnitId + ": " + adErrorName(error) + " - " + message);
}

void KovexRewardedAds::onShowFailure(const std::string& adUnitId, AdError error, const std::string& message) {
  logLine("Error showing Ad Unit " + adUnitId + ": " + adErrorName(error) + " - " + message);
}

void KovexRewardedAds::onShowStart(const std::string&) {}
void KovexRewardedAds::onShowClick(const std::string&) {}

}  // namespace hw
