/*
 * Maps the two advert enums to constant strings, which callers can keep without copying or
 * freeing.
 */
#include "engine/ads/AdService.h"

namespace hw {

const char* adErrorName(AdError e) {
  switch (e) {
    case AdError::EmptyGameId:
      return "EMPTY_GAME_ID";
    case AdError::Offline:
      return "OFFLINE";
    case AdError::NotInitialized:
      return "NOT_INITIALIZED";
    case AdError::UnknownAdUnit:
      return "UNKNOWN_AD_UNIT";
    case AdError::NoFill:
      return "NO_FILL";
    case AdError::Timeout:
      return "TIMEOUT";
    case AdError::NotLoaded:
      return "NOT_LOADED";
    case AdError::AlreadyShowing:
      return "ALREADY_SHOWING";
    case AdError::HeldByGame:
      return "HELD_BY_GAME";
    case AdError::Internal:
      return "INTERNAL_ERROR";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler that
  // checks enum switches can point out a new error that still lacks its name.
  return "INTERNAL_ERROR";
}

const char* adCompletionName(AdCompletion c) {
  switch (c) {
    case AdCompletion::Skipped:
      return "SKIPPED";
    case AdCompletion::Completed:
      return "COMPLETED";
    case AdCompletion::Unknown:
      return "UNKNOWN";
  }
  return "UNKNOWN";
}

}  // namespace hw
