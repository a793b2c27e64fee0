// The ghost events in small scenes: the landing ghost holds the player 5 s after the entry
// for 8 s with the pace saved at start, zooms by easing and turns by a factor that grows
// with the game's running time; the walking ghost screams once; the cloth figure's finale
// blows the candle out 0.2 s after the look and finishes the game at 0.4 s.
#include <memory>

#include "engine/ads/Ads.h"
#include "engine/ads/AdsSystem.h"
#include "engine/ads/RecordingAdService.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "game/flow/GameManager.h"
#include "game/flow/KovexAds.h"
#include "game/flow/KovexRewardedAds.h"
#include "game/interaction/ObjectTrigger.h"
#include "game/player/FPSController.h"
#include "game/player/PlayerMovementScript.h"
#include "game/scares/GhostClothTrigger.h"
#include "game/scares/GhostInteractiveTrigger.h"
#include "game/scares/GhostTrigger.h"
#include "tests/game/scares/ScareScene.h"

namespace hw {
namespace {

// ---- GhostTrigger ----

class LandingGhost : public ScareScene {
 protected:
  void SetUp() override {
    ScareScene::SetUp();
    scene.floor();
    auto player = scene.player({0, 0, -6}, 90);  // facing east; the ghost turns the player north
    player.look.cameraSensitivity = 6;
    player.walk.speed = 9;
    scene.joystick();
    SceneObject& girl = scene.object("Mira", {0, 0, 27});
    scene.object("Body", {}, &girl);
    auto stare = std::make_shared<AnimationClip>();
    stare->length = 8;
    Animation& anim = girl.addComponent<Animation>();
    anim.clip = stare;
    anim.playAutomatically = false;
    volume<GhostTrigger>("LandingVolume", {0, 0, 0}, R"({"ghostAnim": "Mira", "girl": "Mira",
        "cam": "Player/Main Camera", "player": "Player", "Camera": "Player/Main Camera"})");
  }
  GhostTrigger& ghost() { return first<GhostTrigger>(); }
  float fov() { return Camera::main(world)->fieldOfView(); }
  float speed() { return first<PlayerMovementScript>().speed; }
  float look() { return first<FPSController>().cameraSensitivity; }
};

TEST_F(LandingGhost, HoldsThePlayerFiveSecondsAfterTheEntryForEightAndGivesBackTheSavedPace) {
  startInSteps();
  enter({0, 0, 0});  // frame F
  EXPECT_TRUE(ghost().isGhostTrigger) << "the horror sound may begin at once";
  steps(19);  // 4.75 s: still free, the volume still listening
  EXPECT_EQ(speed(), 9);
  EXPECT_EQ(look(), 6);
  EXPECT_TRUE(object("LandingVolume").getComponent<BoxCollider>()->enabled());
  EXPECT_FALSE(on<Animation>("Mira").isPlaying());
  steps(1);  // 5 s
  EXPECT_EQ(speed(), 0);
  EXPECT_EQ(look(), 0);
  EXPECT_FALSE(object("LandingVolume").getComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(on<Animation>("Mira").isPlaying());
  EXPECT_TRUE(ghost().isRotation);
  EXPECT_TRUE(world.system<AdsSystem>().held());
  EXPECT_EQ(fov(), 60) << "the zoom eases from the next frame";
  steps(1);
  EXPECT_NEAR(fov(), 60 - 50 * 0.01f, 1e-4f);
  steps(30);  // 12.75 s
  EXPECT_TRUE(active("Mira"));
  EXPECT_EQ(speed(), 0);
  steps(1);  // 13 s
  EXPECT_FALSE(active("Mira"));
  EXPECT_FALSE(ghost().isRotation);
  EXPECT_EQ(speed(), 9) << "the pace saved at start, not a fixed one";
  EXPECT_EQ(look(), 6);
  EXPECT_FALSE(world.system<AdsSystem>().held());
  // 32 frames of 1 % do not reach the target: the zoom out starts from short of it.
  const float out = fov();
  EXPECT_GT(out, 10 + 30);
  steps(1);
  EXPECT_NEAR(fov(), out + 50 * 0.01f, 1e-3f);
}

TEST_F(LandingGhost, ASecondEntryWhileSheWaitsDoesNotZoomTwice) {
  startInSteps();
  enter({0, 0, 0});
  steps(3);
  enter({0, 0, -6});
  enter({0, 0, 0});  // 1.25 s after the first
  steps(40);         // both waits would have begun by now
  // One zoom in: the target is 10 degrees; a second would have asked for -40 (clamped to 1).
  float f = fov(), g;
  steps(1);
  g = fov();
  EXPECT_NEAR(g - f, (10 - f) * 0.01f, 1e-3f);
}

struct TurnCase {
  double appTime;   // seconds the game has run when the player enters
  float remaining;  // degrees left of a 90-degree turn after the first acting frame
};

class LandingGhostTurn : public LandingGhost, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(LandingGhostTurn, TheTurnGrowsWithTheTimeTheGameHasRun) {
  // Time before the scene counts: the factor is game time since the application started.
  while (world.time().time + 1e-9 < GetParam().appTime) world.frame(kStep);
  startInSteps();
  enter({0, 0, 0});
  steps(20);
  ASSERT_TRUE(ghost().isRotation);
  steps(1);
  EXPECT_NEAR(Quaternion::angle(body().rotation(), Quaternion::identity()), GetParam().remaining, 0.6f);
  // The camera turns with the body and then once more on its own.
  EXPECT_LE(Quaternion::angle(camera().rotation(), Quaternion::identity()), GetParam().remaining + 0.6f);
}

// Normalised interpolation toward the identity with t = time x 0.001: about a tenth of the
// angle at 100 s, a fifth at 200 s, all of it from 1000 s on.
INSTANTIATE_TEST_SUITE_P(AppTime, LandingGhostTurn,
                         ::testing::Values(TurnCase{95, 81.2f}, TurnCase{195, 72.4f}, TurnCase{995, 0}));

// ---- GhostInteractiveTrigger ----

class WalkingGhost : public ScareScene {};

TEST_F(WalkingGhost, ScreamsOnceWalksAndIsGoneFiveSecondsLater) {
  scene.floor();
  scene.player({0, 0, -6});
  scene.joystick();
  SceneObject& figure = scene.object("StairFigure", {0, 0, 10});
  scene.object("Body", {}, &figure);
  scene.configure(figure.addComponent<Animator>(), R"({"controller": "animation/ghost_walk.controller.json"})");
  scene.configure(figure.addComponent<AudioSource>(), R"({"playOnAwake": false})");
  volume<GhostInteractiveTrigger>("StairVolume", {0, 0, 0}, R"({"ghostAnim": "StairFigure",
      "ghost": "StairFigure", "jumpscareAudio": "StairFigure", "jumpscareClip": "sounds/ghost_cry.ogg"})");
  startInSteps();
  enter({0, 0, 0});
  EXPECT_TRUE(on<Animator>("StairFigure").getBool("isWalking"));
  EXPECT_FALSE(object("StairVolume").getComponent<BoxCollider>()->enabled());
  EXPECT_EQ(sounds("ghost_cry").size(), 1u);
  enter({0, 0, -6});
  enter({0, 0, 0});
  EXPECT_EQ(sounds("ghost_cry").size(), 1u) << "its collider is off";
  steps(17);  // 4.75 s
  EXPECT_TRUE(active("StairFigure"));
  steps(1);
  EXPECT_FALSE(active("StairFigure"));
}

// ---- GhostClothTrigger ----

class ClothFinale : public ScareScene {
 protected:
  RecordingAdService* adverts = nullptr;

  void SetUp() override {
    ScareScene::SetUp();
    auto recording = std::make_unique<RecordingAdService>();
    adverts = recording.get();
    Ads::setService(world, std::move(recording));
    scene.floor();
    scene.player({0, 0, 2});
    scene.joystick();
    scene.probe();
    SceneObject& ads = scene.object("Admanager");
    ads.setTag("Admanager");
    ads.addComponent<KovexAds>();
    SceneObject& systems = scene.object("Systems");
    scene.configure(systems.addComponent<GameManager>(), R"({"Audio": ["AtticLullaby"]})");
    systems.addComponent<KovexRewardedAds>();
    SceneObject& ghost = scene.object("ClothFigure", {0, 0, 6});
    ghost.setTag("Interactable");
    ghost.setActive(false);
    scene.object("Body", {0, 2, 0}, &ghost);
    scene.configure(ghost.addComponent<BoxCollider>(), R"({"center": [0, 2, 0], "size": [1.4, 4, 1.4]})");
    scene.configure(ghost.addComponent<Animator>(), R"({"controller": "animation/cloth_figure.controller.json"})");
    scene.object("ClothSpot", {0, 0, -8.5f});
    scene.object("Candle", {0.5f, 2.5f, -5}, nullptr);
    SceneObject& lullaby = scene.object("AtticLullaby");
    AudioSource& bed = lullaby.addComponent<AudioSource>();
    scene.configure(bed, R"({"clip": "sounds/lullaby_warped.ogg", "loop": true})");
    bed.setEnabled(false);
    SceneObject& blow = scene.object("BlowSource");
    scene.configure(blow.addComponent<AudioSource>(), R"({"playOnAwake": false, "volume": 0.2})");
    scene.object("ThankYou").setActive(false);
    volume<GhostClothTrigger>("AtticVolume", {0, 0, -6}, R"({"ghostAnim": "ClothFigure",
        "animParam": "isAppear", "Ghost": "ClothFigure", "candle": "Candle", "playerTrans": "Player",
        "ThankYouForPlaying": "ThankYou", "witchTransf": "ClothSpot", "bgCreepyAudioSource": "AtticLullaby",
        "ghostAudioSource": "BlowSource", "clip": "sounds/candle_blow.ogg"})");
  }
  bool lullabyOn() { return on<AudioSource>("AtticLullaby").enabled(); }
};

TEST_F(ClothFinale, SheStandsBehindFacingThePlayerWhoCanNoLongerWalk) {
  startInSteps();
  EXPECT_FALSE(lullabyOn());
  enter({0, 0, -6});
  steps(1);  // she comes out in the frame after the entry
  EXPECT_TRUE(active("ClothFigure"));
  EXPECT_TRUE(on<Animator>("ClothFigure").getBool("isAppear"));
  EXPECT_FALSE(first<PlayerMovementScript>().enabled());
  EXPECT_TRUE(lullabyOn());
  Placement& ghost = object("ClothFigure").placement();
  EXPECT_TRUE(Vector3::approximatelyEqual(ghost.position(), {0, 0, -8.5f})) << "at the spot, her own height";
  // She keeps facing the player, about the vertical only.
  body().setPosition({3, 0, -6});
  steps(1);
  Vector3 toPlayer = (Vector3{3, 0, -6} - ghost.position()).normalized();
  EXPECT_NEAR(Vector3::dot(ghost.forward(), toPlayer), 1, 1e-4f);
  EXPECT_NEAR(ghost.forward().y, 0, 1e-5f);
}

TEST_F(ClothFinale, TheLookBlowsTheCandleOutAtTwoTenthsAndFinishesTheGameAtFourTenths) {
  // Tenths: the two waits end on frames.
  scene.build();
  world.frame(0.1f);
  enter({0, 0, -6});
  steps(1);
  const int shows = adverts->count(AdCall::Show, "Rewarded_Android");
  // Turned round to her: the probe reports her in this frame, before the finale's step.
  body().setRotation(Quaternion::euler({0, 180, 0}));
  world.frame(0.1f);
  ASSERT_EQ(first<ObjectTrigger>().triggerObject.get(), &object("ClothFigure"));
  EXPECT_FALSE(lullabyOn());
  world.frame(0.1f);
  EXPECT_TRUE(active("Candle"));
  world.frame(0.1f);  // 0.2 s
  EXPECT_FALSE(active("Candle"));
  ASSERT_EQ(sounds("candle_blow").size(), 1u);
  EXPECT_FLOAT_EQ(sounds("candle_blow")[0].volume, 1);
  EXPECT_FALSE(first<GameManager>().isGameFinished);
  world.frame(0.1f);
  EXPECT_FALSE(active("ThankYou"));
  world.frame(0.1f);  // 0.4 s
  EXPECT_TRUE(first<GameManager>().isGameFinished);
  EXPECT_TRUE(active("ThankYou"));
  EXPECT_FALSE(active("AtticLullaby")) << "the game's audio is silenced";
  for (int k = 0; k < 5; ++k) world.frame(0.1f);
  EXPECT_EQ(adverts->count(AdCall::Show, "Rewarded_Android"), shows + 1) << "the finish advert gets through";
  // Looking away and back starts nothing again.
  body().setRotation(Quaternion::identity());
  steps(2);
  body().setRotation(Quaternion::euler({0, 180, 0}));
  steps(2);
  EXPECT_EQ(sounds("candle_blow").size(), 1u);
}

}  // namespace
}  // namespace hw
