// The ad service client's vocabulary: errors with printable names, completion states, the
// three listeners, and the service that decides how a call is answered. The world's
// AdsSystem (AdsSystem.h) queues every answer and delivers it at the frame's Callbacks stage.
#pragma once

#include <optional>
#include <string>

namespace hw {

// Every failure an answer can carry; written to the log by adErrorName().
enum class AdError {
  EmptyGameId,     // initialise with no game identifier
  Offline,         // the service could not be reached
  NotInitialized,  // load or show before a successful initialisation
  UnknownAdUnit,   // no such ad unit for this game
  NoFill,          // no advert to give for this load
  Timeout,         // the load took too long
  NotLoaded,       // show before a load of that unit answered "loaded"
  AlreadyShowing,  // show while another advert is on screen
  HeldByGame,      // show while the game says "no adverts now" (a scare, a puzzle view)
  Internal,        // anything else
};
const char* adErrorName(AdError e);

enum class AdCompletion { Skipped, Completed, Unknown };
const char* adCompletionName(AdCompletion c);

// Rewarded adverts can be closed early (skipped); interstitials close after a countdown.
enum class AdKind { Interstitial, Rewarded };

class AdInitListener {
 public:
  virtual ~AdInitListener() = default;
  virtual void onInitializationComplete() = 0;
  virtual void onInitializationFailed(AdError error, const std::string& message) = 0;
};

class AdLoadListener {
 public:
  virtual ~AdLoadListener() = default;
  virtual void onAdLoaded(const std::string& adUnitId) = 0;
  virtual void onAdFailedToLoad(const std::string& adUnitId, AdError error, const std::string& message) = 0;
};

class AdShowListener {
 public:
  virtual ~AdShowListener() = default;
  virtual void onShowFailure(const std::string& adUnitId, AdError error, const std::string& message) = 0;
  virtual void onShowStart(const std::string& adUnitId) = 0;
  virtual void onShowClick(const std::string& adUnitId) = 0;
  virtual void onShowComplete(const std::string& adUnitId, AdCompletion completion) = 0;
};

// How the service answers one call: after `delay` seconds of game time (never before the
// next frame), with an error or without.
struct AdAnswer {
  std::optional<AdError> error;
  std::string message;
  double delay = 0;
};

// How a shown advert ends: on screen until the player closes it, or by itself after `delay`
// seconds with the given state (headless fakes, nobody to press close).
struct AdShowAnswer {
  std::optional<AdError> error;
  std::string message;
  std::optional<AdCompletion> endsByItself;
  double delay = 0;
};

// Every call the game made, in order, as a recording service keeps them.
struct AdCall {
  enum Kind { Initialize, Load, Show } kind;
  std::string id;  // the game identifier or the ad unit
  bool testMode = false;
  unsigned long long frame = 0;
};

// Decides the answers. The AdsSystem checks what every service shares first (an empty game
// identifier, nothing initialised, nothing loaded, an advert already up, adverts held), so a
// service is asked about a show only when it could appear.
class AdService {
 public:
  virtual ~AdService() = default;
  // Every call, before any check: recording services keep them.
  virtual void record(const AdCall& /*call*/) {}
  virtual AdAnswer initialize(const std::string& gameId, bool testMode) = 0;
  virtual AdAnswer load(const std::string& adUnitId, AdKind kind) = 0;
  virtual AdShowAnswer show(const std::string& adUnitId, AdKind kind) = 0;
};

}  // namespace hw
