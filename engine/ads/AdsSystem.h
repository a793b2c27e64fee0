// The world's ad service client. Calls return at once; every answer is queued and delivered
// at the Callbacks stage of a later frame (never inside the call, never in the frame of the
// call), in the order the answers fall due. Answers for a listener whose behaviour has been
// destroyed (its scene was left) are dropped; the service's own state still follows them.
//
// A shown advert is an overlay on a kept canvas above every other ("AdOverlay", its close
// button "AdClose"): it takes the touches that land on it and no others, and the game goes
// on behind it. Interstitials can be closed after a countdown; rewarded adverts at any time,
// completed only once they have run their length. While the game holds adverts (a scare, a
// puzzle view) a show fails HeldByGame, and an advert already up is taken down (Unknown).
// With adverts off every call is ignored.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/World.h"
#include "engine/ads/AdService.h"

namespace hw {

class AdOverlay;

class AdsSystem : public WorldSystem {
 public:
  // Seconds before an interstitial's close button appears, and a rewarded advert's length.
  double interstitialCountdown = 3;
  double rewardedLength = 5;

  explicit AdsSystem(World& world);
  ~AdsSystem() override;
  void stage(FrameStage s) override;

  // The offline service until another is set.
  void setService(std::unique_ptr<AdService> service);
  AdService& service();

  void initialize(const std::string& gameId, bool testMode, Component& owner, AdInitListener& listener);
  void load(const std::string& adUnitId, Component& owner, AdLoadListener& listener);
  void show(const std::string& adUnitId, Component& owner, AdShowListener& listener);

  // "No adverts now" while any live holder holds them.
  void hold(Component& holder, bool held);
  bool held() const;

  // The advert on screen, if any.
  bool showing() const { return current_ != nullptr; }
  std::string showingAdUnit() const;
  // What the overlay's buttons do (scripts tap them by name).
  void close();
  void click();

  // Answers still waiting for their frame.
  size_t pendingAnswers() const { return pending_.size(); }
  // The kind of a known ad unit (the four identifier settings); false for an unknown one.
  bool kindOf(const std::string& adUnitId, AdKind& kind) const;

 private:
  struct Pending {
    double due;
    uint64_t postedIn;  // the Callbacks stages run before it was posted
    uint64_t order;
    Ref<Component> owner;
    std::function<void()> effect;    // the service's own state: runs whatever became of the owner
    std::function<void()> callback;  // the listener: runs only while its behaviour exists
  };
  struct Shown {
    std::string adUnitId;
    AdKind kind;
    double startedAt;
    Ref<Component> owner;
    AdShowListener* listener;
    std::unique_ptr<AdOverlay> overlay;  // none when the advert ends by itself
    uint64_t serial = 0;
  };
  enum class InitState { None, Pending, Ready, Failed };

  void post(double delay, const Ref<Component>& owner, std::function<void()> effect, std::function<void()> callback);
  void deliverDue();
  void updateOverlay();
  // The advert off the screen, answering `completion` in the next frame.
  void end(AdCompletion completion);
  std::unique_ptr<Shown> takeDown();
  void record(AdCall::Kind kind, const std::string& id, bool testMode);
  double now() const;

  std::unique_ptr<AdService> service_;
  std::vector<Pending> pending_;
  uint64_t order_ = 0;
  uint64_t stageRuns_ = 0;
  InitState init_ = InitState::None;
  double initDue_ = 0;
  std::map<std::string, int> loaded_;  // adverts loaded and not yet shown, per unit
  std::vector<Ref<Component>> holders_;
  std::unique_ptr<Shown> current_;
  bool starting_ = false;  // a show was accepted and its start is queued
  uint64_t showSerial_ = 0;
};

}  // namespace hw
