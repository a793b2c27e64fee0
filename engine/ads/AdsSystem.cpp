/*
 * Answers the game's initialise, load and show calls through one queue, emptied in the Callbacks
 * stage, so no listener is called from inside its own call. Each queued answer has an effect,
 * which moves the system's own state on, and a callback, which then tells the listener what came
 * of it. A load needs initialisation at least under way; a show needs it finished and a loaded
 * advert of that unit. One advert at most is up or starting, and closing, holding or switching
 * adverts off takes it down.
 */
#include "engine/ads/AdsSystem.h"

#include <algorithm>

#include "engine/ads/AdSettings.h"
#include "engine/ads/OfflineAdService.h"
#include "engine/ads/internal/AdOverlay.h"

namespace hw {

namespace {
// Game time is a double that grows by float frame steps: an answer due "now" must not slip
// a frame on the last bit.
constexpr double kDueSlack = 1e-9;
}  // namespace

AdsSystem::AdsSystem(World& world) : WorldSystem(world) {}
// Defined here, where AdOverlay is a complete type: the header only declares it, and destroying
// the advert on screen destroys its overlay.
AdsSystem::~AdsSystem() = default;

// Initialisation state, loaded counts and queued answers all stay as they were. After a null
// service, the next use creates the offline one.
void AdsSystem::setService(std::unique_ptr<AdService> service) { service_ = std::move(service); }

AdService& AdsSystem::service() {
  if (!service_) service_ = std::make_unique<OfflineAdService>(world().random().seed());
  return *service_;
}

double AdsSystem::now() const { return world().time().time; }

void AdsSystem::record(AdCall::Kind kind, const std::string& id, bool testMode) {
  service().record({kind, id, testMode, static_cast<unsigned long long>(world().time().frameCount)});
}

// A negative delay counts as zero. The stage count stored with the answer keeps it out of the
// stage run that posted it, and the running order number settles ties between equal due times.
void AdsSystem::post(double delay, const Ref<Component>& owner, std::function<void()> effect,
                     std::function<void()> callback) {
  pending_.push_back({now() + std::max(0.0, delay), stageRuns_, order_++, owner, std::move(effect), std::move(callback)});
}

// Accepts the identifiers of both platforms, whichever one is running. Interstitials are tried
// first, so an identifier set for both kinds counts as one; an unknown identifier leaves `kind`
// unset.
bool AdsSystem::kindOf(const std::string& adUnitId, AdKind& kind) const {
  using Ads::Identifier;
  for (Identifier i : {Identifier::InterstitialAndroid, Identifier::InterstitialIos})
    if (adUnitId == Ads::identifier(world(), i)) return kind = AdKind::Interstitial, true;
  for (Identifier i : {Identifier::RewardedAndroid, Identifier::RewardedIos})
    if (adUnitId == Ads::identifier(world(), i)) return kind = AdKind::Rewarded, true;
  return false;
}

void AdsSystem::initialize(const std::string& gameId, bool testMode, Component& owner, AdInitListener& listener) {
  if (!Ads::enabled(world())) return;
  record(AdCall::Initialize, gameId, testMode);
  AdAnswer a = gameId.empty() ? AdAnswer{AdError::EmptyGameId, "the game identifier is empty", 0}
                              : service().initialize(gameId, testMode);
  // Once ready, a further initialise still gets its answer but never takes the system back to
  // pending. With several under way, initDue_ keeps the latest due time.
  if (init_ != InitState::Ready) {
    init_ = InitState::Pending;
    initDue_ = std::max(initDue_, now() + a.delay);
  }
  AdInitListener* l = &listener;
  post(
      a.delay, Ref<Component>(owner),
      [this, failed = a.error.has_value()] {
        if (init_ != InitState::Ready) init_ = failed ? InitState::Failed : InitState::Ready;
      },
      [l, a] {
        if (a.error)
          l->onInitializationFailed(*a.error, a.message);
        else
          l->onInitializationComplete();
      });
}

void AdsSystem::load(const std::string& adUnitId, Component& owner, AdLoadListener& listener) {
  if (!Ads::enabled(world())) return;
  record(AdCall::Load, adUnitId, false);
  AdKind kind;
  double wait = 0;
  // Shared by the effect and the callback, because the effect may still turn a success into a
  // failure that the callback must report.
  auto a = std::make_shared<AdAnswer>();
  if (init_ == InitState::None || init_ == InitState::Failed)
    *a = {AdError::NotInitialized, "the ad service is not initialised", 0};
  else if (!kindOf(adUnitId, kind))
    *a = {AdError::UnknownAdUnit, "this game has no ad unit \"" + adUnitId + "\"", 0};
  else {
    *a = service().load(adUnitId, kind);
    // A load asked for during initialisation starts once it is done.
    if (init_ == InitState::Pending) wait = std::max(0.0, initDue_ - now());
  }
  AdLoadListener* l = &listener;
  // With initialisation due at 10.5, a load asked for at 10.2 with a delay of 1 waits 0.3 first
  // and falls due at 11.5.
  post(
      wait + a->delay, Ref<Component>(owner),
      [this, a, adUnitId] {
        // The load may have been accepted while initialisation was pending, and that may have
        // failed since.
        if (!a->error && init_ != InitState::Ready) *a = {AdError::NotInitialized, "the ad service failed to start", 0};
        if (!a->error) ++loaded_[adUnitId];
      },
      [l, a, adUnitId] {
        if (a->error)
          l->onAdFailedToLoad(adUnitId, *a->error, a->message);
        else
          l->onAdLoaded(adUnitId);
      });
}

void AdsSystem::show(const std::string& adUnitId, Component& owner, AdShowListener& listener) {
  if (!Ads::enabled(world())) return;
  record(AdCall::Show, adUnitId, false);
  AdShowListener* l = &listener;
  Ref<Component> o(owner);
  // Refusals are queued like any other answer. The identifier, error and message are copied into
  // the callback, which outlives this call.
  auto fail = [&](AdError e, std::string message) {
    post(0, o, {}, [l, adUnitId, e, message] { l->onShowFailure(adUnitId, e, message); });
  };
  AdKind kind;
  if (init_ != InitState::Ready) return fail(AdError::NotInitialized, "the ad service is not initialised");
  // starting_ covers the gap between an accepted show and its queued start, so the second of two
  // shows made in a row fails here.
  if (current_ || starting_) return fail(AdError::AlreadyShowing, "another advert is on screen");
  if (held()) return fail(AdError::HeldByGame, "the game is holding adverts");
  if (!kindOf(adUnitId, kind)) return fail(AdError::UnknownAdUnit, "this game has no ad unit \"" + adUnitId + "\"");
  if (loaded_[adUnitId] == 0) return fail(AdError::NotLoaded, "no advert of \"" + adUnitId + "\" is loaded");
  AdShowAnswer a = service().show(adUnitId, kind);
  if (a.error) return fail(*a.error, a.message);

  --loaded_[adUnitId];
  starting_ = true;
  // Set by the effect and read by the callback, which thereby answers either start or failure.
  auto started = std::make_shared<bool>(false);
  post(
      0, o,
      [this, started, a, adUnitId, kind, o, l] {
        // Cleared before the early return below; left set, it would make each later show fail
        // AlreadyShowing.
        starting_ = false;
        // Held (or switched off) since the call: it never appears.
        if (held() || !Ads::enabled(world())) return;
        *started = true;
        current_ = std::make_unique<Shown>();
        current_->adUnitId = adUnitId;
        current_->kind = kind;
        current_->startedAt = now();
        current_->owner = o;
        current_->listener = l;
        current_->serial = ++showSerial_;
        if (a.endsByItself) {
          // Ends in the Callbacks stage it falls due in, answering there.
          auto ended = std::make_shared<bool>(false);
          post(
              a.delay, o,
              [this, ended, serial = current_->serial] {
                // The advert may have been taken down since, and another put up. If advert 1 was
                // held off and advert 2 is showing, the serials differ, advert 2 stays, and no
                // second completion is sent for advert 1.
                if (current_ && current_->serial == serial) *ended = takeDown() != nullptr;
              },
              [l, ended, adUnitId, completion = *a.endsByItself] {
                if (*ended) l->onShowComplete(adUnitId, completion);
              });
        } else {
          bool test = false;
          if (auto* offline = dynamic_cast<OfflineAdService*>(service_.get())) test = offline->testMode();
          current_->overlay = std::make_unique<AdOverlay>(
              world(), kind, test, [this] { close(); }, [this] { click(); });
          updateOverlay();
        }
      },
      [l, started, adUnitId] {
        if (*started)
          l->onShowStart(adUnitId);
        else
          l->onShowFailure(adUnitId, AdError::HeldByGame, "the game is holding adverts");
      });
}

// Empties current_ before removing the overlay and hands back the advert, whose owner and listener
// are still needed for the final answer. Null when nothing was up.
std::unique_ptr<AdsSystem::Shown> AdsSystem::takeDown() {
  std::unique_ptr<Shown> shown = std::move(current_);
  if (shown && shown->overlay) shown->overlay->remove();
  return shown;
}

void AdsSystem::end(AdCompletion completion) {
  std::unique_ptr<Shown> shown = takeDown();
  if (!shown) return;
  AdShowListener* l = shown->listener;
  post(0, shown->owner, {}, [l, id = shown->adUnitId, completion] { l->onShowComplete(id, completion); });
}

std::string AdsSystem::showingAdUnit() const { return current_ ? current_->adUnitId : std::string(); }

void AdsSystem::close() {
  if (!current_) return;
  // With a rewarded length of 5, closing at 4.9 seconds is Skipped and at 5 Completed; the slack
  // keeps rounding from spoiling the second. An interstitial closed before its countdown just
  // stays up.
  double elapsed = now() - current_->startedAt + kDueSlack;
  if (current_->kind == AdKind::Interstitial) {
    if (elapsed >= interstitialCountdown) end(AdCompletion::Completed);
  } else {
    end(elapsed >= rewardedLength ? AdCompletion::Completed : AdCompletion::Skipped);
  }
}

void AdsSystem::click() {
  if (!current_) return;
  AdShowListener* l = current_->listener;
  post(0, current_->owner, {}, [l, id = current_->adUnitId] { l->onShowClick(id); });
}

void AdsSystem::hold(Component& holder, bool isHeld) {
  // Drops dead holders and this holder's earlier entry, so holding twice still takes only one
  // release.
  std::erase_if(holders_, [&](const Ref<Component>& h) { return !h || h.get() == &holder; });
  if (isHeld) holders_.emplace_back(holder);
  if (held()) end(AdCompletion::Unknown);
}

bool AdsSystem::held() const {
  return std::any_of(holders_.begin(), holders_.end(), [](const Ref<Component>& h) { return static_cast<bool>(h); });
}

void AdsSystem::stage(FrameStage s) {
  if (s != FrameStage::Callbacks) return;
  // Comes before delivery: the Unknown answer is posted under the previous run's count, so it goes
  // out in this same stage.
  if (current_ && (held() || !Ads::enabled(world()))) end(AdCompletion::Unknown);
  deliverDue();
  updateOverlay();
}

void AdsSystem::deliverDue() {
  // Answers posted from here on (by the callbacks below too) belong to a later frame.
  const uint64_t run = ++stageRuns_;
  const double t = now() + kDueSlack;
  std::vector<Pending> due;
  // Due answers leave the queue before any of them runs, since effects and callbacks may post more
  // and so reallocate pending_.
  auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                     [&](const Pending& p) { return !(p.postedIn < run && p.due <= t); });
  std::move(split, pending_.end(), std::back_inserter(due));
  pending_.erase(split, pending_.end());
  // An answer due at 2.5 goes before one due at 3 even if it was posted later.
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Pending& p : due) {
    // The effect runs even when the owner is gone, and just before its own callback, so a listener
    // told of a load can show that advert at once.
    if (p.effect) p.effect();
    if (p.callback && p.owner) world().guard(*p.owner, Moment::Other, p.callback);
  }
}

void AdsSystem::updateOverlay() {
  if (!current_ || !current_->overlay) return;
  double length = current_->kind == AdKind::Interstitial ? interstitialCountdown : rewardedLength;
  // Passes the seconds left: 2 for an interstitial one second into a countdown of 3, and below
  // zero once the time has run over.
  current_->overlay->update(length - (now() - current_->startedAt));
}

}  // namespace hw
