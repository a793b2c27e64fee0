// The ad service client: answers come at the Callbacks stage of a later frame and never
// inside the call; the offline service repeats from the seed and fails by name; the overlay
// closes as its kind allows; adverts off ask nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/World.h"
#include "engine/ads/Ads.h"
#include "engine/ads/OfflineAdService.h"
#include "engine/ads/RecordingAdService.h"
#include "engine/input/InputSystem.h"

using namespace hw;

namespace {

// Sixty of these steps make one second of game time, so the frame counts below convert directly:
// 30 frames are 0.5 s.
constexpr float kFrame = 1.0f / 60;

OfflineAdConfig config(double initializeDelay, double loadDelay) {
  OfflineAdConfig c;
  c.initializeDelay = initializeDelay;
  c.loadDelay = loadDelay;
  return c;
}
// Takes a plain function pointer, so the lambdas passed in cannot capture. A table row can then
// state just the settings it changes and leave the rest at their defaults.
OfflineAdConfig with(void (*change)(OfflineAdConfig&)) {
  OfflineAdConfig c;
  change(c);
  return c;
}

// Writes every answer as a line, with the frame it came in and whether it came inside a call
// of ours; its every-frame step writes "update" so the answers' place in the frame shows.
class Listener : public Behaviour, public AdInitListener, public AdLoadListener, public AdShowListener {
 public:
  std::vector<std::string> lines;
  // Raised by the fixture's call() for the length of one request. An answer arriving meanwhile
  // gets a marked line, which no expected list contains.
  bool inCall = false;
  bool reloadOnComplete = false;
  bool logUpdates = false;

  void update() override {
    if (logUpdates) lines.push_back("update");
  }
  // The frame number is read when the answer arrives, as in "init complete @1". Tests that care
  // only about the name cut the line at " @".
  void note(const std::string& line) {
    lines.push_back(line + (inCall ? " INSIDE THE CALL" : "") + " @" + std::to_string(world().time().frameCount));
  }
  void onInitializationComplete() override { note("init complete"); }
  void onInitializationFailed(AdError e, const std::string&) override {
    note(std::string("init failed ") + adErrorName(e));
  }
  void onAdLoaded(const std::string& id) override { note("loaded " + id); }
  void onAdFailedToLoad(const std::string& id, AdError e, const std::string&) override {
    note("load failed " + id + " " + adErrorName(e));
  }
  void onShowFailure(const std::string& id, AdError e, const std::string&) override {
    note("show failed " + id + " " + adErrorName(e));
  }
  void onShowStart(const std::string& id) override { note("start " + id); }
  void onShowClick(const std::string& id) override { note("click " + id); }
  void onShowComplete(const std::string& id, AdCompletion c) override {
    note("complete " + id + " " + adCompletionName(c));
    // Asks for a load from within an answer, so the request itself starts inside the Callbacks
    // stage.
    if (reloadOnComplete) Ads::load(world(), id, *this);
  }
};

class AdsTest : public ::testing::Test {
 protected:
  World world;
  // A Ref keeps a destroyed listener readable.
  Ref<Listener> listener;
  // Bound from world, which is declared above it and so constructed first; keep that order.
  AdsSystem& ads = world.system<AdsSystem>();

  void SetUp() override {
    world.system<InputSystem>().setScreenSize(1280, 720);
    listener = Ref<Listener>(world.createObject("Listener").addComponent<Listener>());
  }
  void offline(OfflineAdConfig config) {
    ads.setService(std::make_unique<OfflineAdService>(world.random().seed(), config));
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.frame(kFrame);
  }
  // Marks the time spent in the request f, so that note() can tell an answer given inside it from
  // one given by a later frame. The flag drops again before the next step().
  template <class F>
  void call(F&& f) {
    listener->inCall = true;
    f();
    listener->inCall = false;
  }
  void initialize(const std::string& gameId = "5120843") {
    call([&] { Ads::initialize(world, gameId, false, *listener); });
  }
  void load(const std::string& unit) {
    call([&] { Ads::load(world, unit, *listener); });
  }
  void show(const std::string& unit) {
    call([&] { Ads::show(world, unit, *listener); });
  }
  // Runs frames until nothing is waiting (at most ten seconds).
  void settle() {
    for (int i = 0; i < 600 && ads.pendingAnswers() > 0; ++i) step();
  }
  // Returns a copy, read through last() because one test looks at the lines after the listener's
  // object is destroyed.
  std::vector<std::string> lines() const { return listener.last().lines; }
};

TEST_F(AdsTest, AnswersComeAtTheCallbacksStageOfALaterFrameNeverInsideTheCall) {
  offline(config(0, 0));
  step();  // frame 0 done
  // Turned on after frame 0, so that frame's every-frame step leaves no line in the list compared
  // below.
  listener->logUpdates = true;
  initialize();
  load("Rewarded_Android");
  EXPECT_TRUE(lines().empty());
  step();  // frame 1: both answers, before the every-frame step, in the order asked
  EXPECT_EQ(lines(), (std::vector<std::string>{"init complete @1", "loaded Rewarded_Android @1", "update"}));

  // An answer asked for inside a callback waits for the next frame's Callbacks stage, even
  // with no delay at all.
  listener->logUpdates = false;
  listener->lines.clear();
  listener->reloadOnComplete = true;
  ads.setService(std::make_unique<RecordingAdService>());  // shows end by themselves at once
  show("Rewarded_Android");
  // Runs frames 2 to 5. The start comes at 2, the completion at 3 and the load asked inside that
  // completion at 4; frame 5 would expose a surplus answer.
  step(4);
  EXPECT_EQ(lines(), (std::vector<std::string>{"start Rewarded_Android @2", "complete Rewarded_Android COMPLETED @3",
                                               "loaded Rewarded_Android @4"}));
}

TEST_F(AdsTest, DelaysCountOnTheGameClockAndLoadsWaitForInitialisation) {
  offline(config(0.5, 1.0));
  initialize();
  load("Interstitial_Android");  // asked during initialisation: answered 1 s after it
  step(30);                      // 0.5 s
  // Frames are numbered from 0, so the thirtieth, which brings the clock to 0.5 s, is frame 29.
  EXPECT_EQ(lines(), (std::vector<std::string>{"init complete @29"}));
  step(60);
  EXPECT_EQ(lines().size(), 2u);
  // The load's one second runs from the end of initialisation: 29 + 60 = 89. Counted from the
  // request it would have come at 59.
  EXPECT_EQ(lines()[1], "loaded Interstitial_Android @89");
}

TEST_F(AdsTest, EveryFailureComesByName) {
  struct Case {
    const char* name;
    OfflineAdConfig config;
    std::string gameId;
    bool initialise;
    // Null for the rows that stop at initialisation; neither a load nor a show is asked then.
    const char* unit;
    // Chooses the show path. A load is asked on that path only if the row sets showFailure.
    bool loadFirst;
    const char* expected;
  };
  const Case cases[] = {
      {"empty game identifier", {}, "", true, nullptr, false, "init failed EMPTY_GAME_ID"},
      {"service unreachable", with([](OfflineAdConfig& c) { c.initializeFailure = AdError::Offline; }), "5120843", true,
       nullptr, false, "init failed OFFLINE"},
      {"load before initialising",
       {},
       "5120843",
       false,
       "Rewarded_Android",
       false,
       "load failed Rewarded_Android NOT_INITIALIZED"},
      {"unknown ad unit", {}, "5120843", true, "Banner_Android", false, "load failed Banner_Android UNKNOWN_AD_UNIT"},
      {"no fill", with([](OfflineAdConfig& c) { c.fillRate = 0; }), "5120843", true, "Rewarded_Android", false,
       "load failed Rewarded_Android NO_FILL"},
      {"load times out", with([](OfflineAdConfig& c) { c.loadFailure = AdError::Timeout; }), "5120843", true,
       "Rewarded_Android", false, "load failed Rewarded_Android TIMEOUT"},
      {"show before a load", {}, "5120843", true, "Rewarded_Android", true, "show failed Rewarded_Android NOT_LOADED"},
      {"show refused", with([](OfflineAdConfig& c) { c.showFailure = AdError::Internal; }), "5120843", true,
       "Rewarded_Android", true, "show failed Rewarded_Android INTERNAL_ERROR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world and service for each row, so that nothing initialised or loaded by one row can
    // change the answer of the next.
    World w;
    auto& l = w.createObject("Listener").addComponent<Listener>();
    w.system<AdsSystem>().setService(std::make_unique<OfflineAdService>(1, c.config));
    if (c.initialise) Ads::initialize(w, c.gameId, false, l);
    // Two seconds of game time for the default initialisation delay to run out before the load or
    // show is asked.
    for (int i = 0; i < 120; ++i) w.frame(kFrame);
    if (c.unit && !c.loadFirst) Ads::load(w, c.unit, l);
    if (c.unit && c.loadFirst) {
      // A configured show failure can be seen only with an advert loaded, since otherwise the
      // answer would be NOT_LOADED. The row that expects NOT_LOADED skips the load.
      bool refused = c.config.showFailure.has_value();
      if (refused) Ads::load(w, c.unit, l);
      for (int i = 0; i < 120; ++i) w.frame(kFrame);
      Ads::show(w, c.unit, l);
    }
    for (int i = 0; i < 120; ++i) w.frame(kFrame);
    // Fatal on purpose: back() on an empty vector is undefined.
    ASSERT_FALSE(l.lines.empty());
    // Compares the last answer, because rows that get past initialisation also have "init
    // complete" before it.
    EXPECT_EQ(l.lines.back().substr(0, l.lines.back().find(" @")), c.expected);
  }
}

TEST_F(AdsTest, ShowsRefusedWhileAnotherIsUpOrTheGameHoldsAdverts) {
  offline(config(0, 0));
  initialize();
  // Two loads give two "loaded" lines after "init complete", which is why the show answers are
  // looked up at indexes 3 and 4.
  load("Interstitial_Android");
  load("Interstitial_Android");
  step(2);
  show("Interstitial_Android");
  show("Interstitial_Android");  // the first is not up yet, but it is on its way
  step(2);
  EXPECT_TRUE(ads.showing());
  EXPECT_EQ(lines()[3].substr(0, lines()[3].find(" @")), "start Interstitial_Android");
  EXPECT_EQ(lines()[4].substr(0, lines()[4].find(" @")), "show failed Interstitial_Android ALREADY_SHOWING");

  // A scare begins: the advert goes at once and no other comes while it lasts.
  auto& scare = world.createObject("Scare");
  // The hold is tied to a behaviour on the scare's own object. The next line runs no frame first,
  // so the advert must be gone as soon as this call returns.
  Ads::holdAdverts(world, scare.placement().object().addComponent<Listener>(), true);
  EXPECT_FALSE(ads.showing());
  // Loading is still answered under the hold; it is the show that is refused with HELD_BY_GAME.
  load("Interstitial_Android");
  step(2);
  show("Interstitial_Android");
  step(2);
  std::vector<std::string> all = lines();
  std::vector<std::string> tail(all.end() - 3, all.end());
  for (auto& t : tail) t = t.substr(0, t.find(" @"));
  EXPECT_EQ(tail, (std::vector<std::string>{"complete Interstitial_Android UNKNOWN", "loaded Interstitial_Android",
                                            "show failed Interstitial_Android HELD_BY_GAME"}));
  // The holder gone, adverts may show again.
  world.destroy(scare);
  step();
  // No new load is asked: the refused show did not use up what was loaded during the hold. Nor was
  // the hold lifted by a call; destroying its holder ended it.
  show("Interstitial_Android");
  step(2);
  EXPECT_TRUE(ads.showing());
}

// The overlay: an interstitial's close button appears after the countdown, a rewarded advert
// closed early is skipped, one closed after its length completed; the player taps them.
TEST_F(AdsTest, ThePlayerClosesTheOverlayAsItsKindAllows) {
  struct Case {
    const char* unit;
    int framesBeforeClose;
    const char* expected;  // the last answer, or "" when the tap finds no button
  };
  // At 60 frames a second, 60 frames are 1 s, 190 about 3.2 s and 310 about 5.2 s. The
  // interstitial has no button at 1 s but has one at 3.2 s; the rewarded advert can be closed at 1
  // s, and counts as completed by 5.2 s.
  const Case cases[] = {
      {"Interstitial_Android", 60, ""},
      {"Interstitial_Android", 190, "complete Interstitial_Android COMPLETED"},
      {"Rewarded_Android", 60, "complete Rewarded_Android SKIPPED"},
      {"Rewarded_Android", 310, "complete Rewarded_Android COMPLETED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " after " + std::to_string(c.framesBeforeClose));
    World w;
    w.system<InputSystem>().setScreenSize(1280, 720);
    auto& l = w.createObject("Listener").addComponent<Listener>();
    w.system<AdsSystem>().setService(std::make_unique<OfflineAdService>(1, config(0, 0)));
    Ads::initialize(w, "5120843", false, l);
    Ads::load(w, c.unit, l);
    w.frame(kFrame);
    w.frame(kFrame);
    Ads::show(w, c.unit, l);
    for (int i = 0; i < c.framesBeforeClose; ++i) w.frame(kFrame);
    // The overlay must still be up even after the longest wait, so it is the tap that closes it.
    ASSERT_TRUE(w.system<AdsSystem>().showing());
    // The diagnostics are shared by the whole process, so older lines are cleared before the tap
    // is judged by their number.
    diagnostics().capture(true);
    diagnostics().clear();
    w.system<InputSystem>().tap("AdClose");
    for (int i = 0; i < 4; ++i) w.frame(kFrame);
    // A tap that finds no "AdClose" leaves exactly one diagnostic.
    const bool refused = diagnostics().lines().size() == 1;
    // Restored before the checks, so that neither the continue below nor a failure leaves
    // capturing on for later tests.
    diagnostics().capture(false);
    diagnostics().clear();
    if (*c.expected == 0) {
      EXPECT_TRUE(refused) << "the close button was there to tap";
      EXPECT_TRUE(w.system<AdsSystem>().showing());
      continue;
    }
    EXPECT_FALSE(w.system<AdsSystem>().showing());
    EXPECT_EQ(w.find("AdOverlay"), nullptr);
    EXPECT_EQ(l.lines.back().substr(0, l.lines.back().find(" @")), c.expected);
  }
}

TEST_F(AdsTest, TheOfflineServiceRepeatsFromTheSeedWithoutTakingTheGamesDraws) {
  auto outcomes = [](uint64_t seed, bool useAdverts) {
    World w;
    // Reseeded before the service is made, because the service is given the seed at its
    // construction.
    w.random().reseed(seed);
    auto& l = w.createObject("Listener").addComponent<Listener>();
    w.system<AdsSystem>().setService(std::make_unique<OfflineAdService>(
        w.random().seed(), with([](OfflineAdConfig& c) { c.initializeDelay = c.loadDelay = 0, c.fillRate = 0.5f; })));
    if (useAdverts) {
      Ads::initialize(w, "5120843", false, l);
      // Lets the initialisation answer arrive before the loads are asked.
      w.frame(kFrame);
      for (int i = 0; i < 24; ++i) Ads::load(w, "Rewarded_Android", l);
      w.frame(kFrame);
      w.frame(kFrame);
    }
    std::vector<std::string> result = l.lines;
    // One number drawn from the game's stream at the end. It would differ if the service had drawn
    // from that stream along the way.
    result.push_back("game draws " + std::to_string(w.random().nextU32()));
    return result;
  };
  std::vector<std::string> a = outcomes(7, true);
  EXPECT_EQ(a, outcomes(7, true));
  std::vector<std::string> b = outcomes(8, true);
  // The last line is left out, because the game's own draw depends on the seed and could make the
  // lists differ even if the fills did not.
  EXPECT_NE(std::vector<std::string>(a.begin(), a.end() - 1), std::vector<std::string>(b.begin(), b.end() - 1))
      << "the fills do not follow the seed";
  int filled = 0;
  // Counts the lines that start with "loaded"; "load failed" and "init complete" do not match.
  // With a fill rate of one half, some of the 24 loads must succeed and some must fail.
  for (auto& line : a) filled += line.rfind("loaded", 0) == 0;
  EXPECT_GT(filled, 0);
  EXPECT_LT(filled, 24);
  EXPECT_EQ(a.back(), outcomes(7, false).back()) << "adverts took draws from the game's stream";
}

TEST_F(AdsTest, AnswersForADestroyedListenerAreDropped) {
  offline(config(0, 0.5));
  initialize();
  load("Rewarded_Android");
  step();
  // Destroyed after frame 0, when initialisation has answered but the load still has almost half a
  // second to wait.
  world.destroy(listener->object());
  step(60);
  EXPECT_EQ(lines(), (std::vector<std::string>{"init complete @0"}));
  // The answer that came due is taken off the queue, not kept waiting for a listener that is gone.
  EXPECT_EQ(ads.pendingAnswers(), 0u);
}

TEST_F(AdsTest, WithAdvertsOffNothingIsAskedAndNothingAnswers) {
  auto recording = std::make_unique<RecordingAdService>();
  // Taken before the move: ownership passes to the system, but the service stays at the same
  // address, so its calls can still be read.
  RecordingAdService& service = *recording;
  ads.setService(std::move(recording));
  Ads::setEnabled(world, false);
  initialize();
  load("Rewarded_Android");
  show("Rewarded_Android");
  step(10);
  EXPECT_TRUE(service.calls.empty());
  EXPECT_TRUE(lines().empty());
  // Turned back on, the same calls are recorded and answered.
  Ads::setEnabled(world, true);
  initialize();
  load("Rewarded_Android");
  step(2);
  EXPECT_EQ(service.count(AdCall::Initialize), 1);
  EXPECT_EQ(service.count(AdCall::Load, "Rewarded_Android"), 1);
  // Just the two new answers; the requests made while adverts were off were dropped, not put off.
  EXPECT_EQ(lines().size(), 2u);
}

}  // namespace
