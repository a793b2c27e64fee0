#include "engine/ads/OfflineAdService.h"

namespace hw {

namespace {
// Its own stream beside the game's: the same seed, never the same draws.
constexpr uint64_t kStreamSalt = 0x6164766572747321ull;
}  // namespace

OfflineAdService::OfflineAdService(uint64_t seed, OfflineAdConfig config)
    : config_(config), random_(seed ^ kStreamSalt) {}

AdAnswer OfflineAdService::initialize(const std::string& /*gameId*/, bool testMode) {
  testMode_ = testMode;
  if (config_.initializeFailure) return {config_.initializeFailure, "the offline service refused to start", 0};
  return {std::nullopt, "", config_.initializeDelay};
}

AdAnswer OfflineAdService::load(const std::string& adUnitId, AdKind /*kind*/) {
  if (config_.loadFailure) return {config_.loadFailure, "no advert for " + adUnitId, config_.loadDelay};
  // A draw per load, test adverts included, so a load's fill does not depend on the mode.
  bool filled = random_.value() < config_.fillRate;
  if (!filled && !testMode_) return {AdError::NoFill, "no advert for " + adUnitId + " right now", config_.loadDelay};
  return {std::nullopt, "", config_.loadDelay};
}

AdShowAnswer OfflineAdService::show(const std::string& adUnitId, AdKind /*kind*/) {
  if (config_.showFailure) return {config_.showFailure, "could not show " + adUnitId, std::nullopt, 0};
  return {};
}

}  // namespace hw
