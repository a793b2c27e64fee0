// The jumpscares in small scenes: the general volume fires once for whatever comes in, hides
// its objects 5 s later and itself 1 s after that, and a game-ending one ends the game; the
// ghost girl rushes 5 s after the entry and is gone a second later; the tube-light corridor
// lights its tubes 2, 5 and 8 s after the entry.
#include <memory>

#include "engine/ads/Ads.h"
#include "engine/ads/AdsSystem.h"
#include "engine/ads/RecordingAdService.h"
#include "engine/animation/Animator.h"
#include "engine/animation/CutScenePlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "game/flow/CameraShake.h"
#include "game/flow/GameManageUI.h"
#include "game/flow/GameManager.h"
#include "game/flow/KovexAds.h"
#include "game/flow/KovexRewardedAds.h"
#include "game/player/FPSController.h"
#include "game/puzzles/InspectItems.h"
#include "game/scares/GhostJumpscare.h"
#include "game/scares/JumpscareTrigger.h"
#include "game/scares/TubelightJumpscare.h"
#include "tests/game/scares/ScareScene.h"

namespace hw {
namespace {

// ---- JumpscareTrigger ----

class Jumpscare : public ScareScene {
 protected:
  // Only borrowed: SetUp moves ownership of the recorder into the world's advert system and keeps
  // this pointer to read the calls it counts.
  RecordingAdService* adverts = nullptr;

  void SetUp() override {
    ScareScene::SetUp();
    auto recording = std::make_unique<RecordingAdService>();
    // Taken before the move below, because the unique_ptr is empty afterwards.
    adverts = recording.get();
    Ads::setService(world, std::move(recording));
    scene.floor();
    scene.player({0, 0, 0});
    scene.joystick();
    scene.audioSource();
    scene.object("ScarePoint", {3, 2, 12});
    SceneObject& face = scene.object("Face", {0, 2, 14});
    // The face and the glitch camera start switched off, so a test that finds them active knows
    // the firing showed them.
    face.setActive(false);
    scene.configure(face.addComponent<Animator>(), R"({"controller": "animation/face_lunge.controller.json"})");
    scene.object("GlitchCam").setActive(false);
    scene.object("Spirit");
  }
  // Adds the volume at z = 10 with every effect configured. The extra text is spliced in before
  // the closing brace, so it must be empty or start with a comma, as in `, "isGameOverT": true`.
  // Call it before startInSteps().
  JumpscareTrigger& scare(const std::string& extra = "") {
    return volume<JumpscareTrigger>("J", {0, 0, 10},
                                    R"({"audioSource": "SingleAudioSource",
        "audioClip": "sounds/jumpscare_sting.ogg", "target": "ScarePoint", "pitch": 0.9, "volume": 0.7,
        "objAnim": "Face", "animParameter": "isJumpscare", "paramBool": true,
        "showGameObj": ["Face", "GlitchCam"], "HideGameObj": ["Face", "GlitchCam"], "aiAnkletGbj": "Spirit")" +
                                        extra + "}");
  }
  bool lunging() { return on<Animator>("Face").getBool("isJumpscare"); }
};

TEST_F(Jumpscare, FiresOnItsFirstContactWhateverComesInAndNeverAgain) {
  const bool byPlayer[] = {true, false};
  for (bool player : byPlayer) {
    SCOPED_TRACE(player ? "the player walks in" : "a box falls in");
    // Each pass builds its own world instead of using the fixture's, because the volume fires once
    // only and the second pass needs a fresh one.
    World w;
    test::SceneBuilder b(w);
    b.floor();
    b.player({0, 0, 0});
    b.joystick();
    b.audioSource();
    b.object("ScarePoint", {3, 2, 12});
    SceneObject& v = b.object("J", {0, 1.9f, 10});
    b.configure(v.addComponent<BoxCollider>(), R"({"isTrigger": true, "size": [4, 3.8, 4]})");
    b.configure(v.addComponent<JumpscareTrigger>(),
                R"({"audioSource": "SingleAudioSource", "audioClip": "sounds/jumpscare_sting.ogg",
                    "target": "ScarePoint", "pitch": 0.9, "volume": 0.7})");
    SceneObject& box = b.object("Box", {0, 6, 10});
    b.configure(box.addComponent<BoxCollider>(), R"({"size": [0.5, 0.5, 0.5]})");
    // In the player's pass the box is kinematic and hangs at y = 6, its underside at 5.75, clear
    // of the volume's top at 1.9 + 1.9 = 3.8. In the other pass it falls in while the player stays
    // at z = 0, outside the volume's near face at z = 8.
    box.addComponent<RigidBody>().isKinematic = player;
    b.build();
    // Counts by clip name over everything started so far, so other sounds in the scene do not
    // disturb the count.
    auto stings = [&] {
      int n = 0;
      for (auto& r : w.system<AudioSystem>().started()) n += r.clip.find("jumpscare_sting") != std::string::npos;
      return n;
    };
    Placement& feet = w.findFirst<FPSController>()->placement();
    if (player) feet.setPosition({0, 0, 10});
    // 60 frames of 0.25 s are 15 s, time enough for the fall and for a second sting to show up if
    // there were one.
    for (int k = 0; k < 60; ++k) w.frame(kStep);
    ASSERT_EQ(stings(), 1);
    // The newest record of any sound, so the sting must be the last one started. The assertion
    // above guarantees that the list is not empty, and the reference is used only before more
    // frames run.
    auto& record = w.system<AudioSystem>().started().back();
    EXPECT_TRUE(Vector3::approximatelyEqual(record.position, {3, 2, 12})) << "played at the target";
    EXPECT_FLOAT_EQ(record.pitch, 0.9f);
    EXPECT_FLOAT_EQ(record.volume, 0.7f);
    // Out and in again, long after: nothing.
    feet.setPosition({0, 0, -5});
    // A second outside lets the exit register before the next entry. In the box's pass the entry
    // that follows is the player's first, and it must be silent too: the one firing is spent
    // whoever caused it.
    for (int k = 0; k < 4; ++k) w.frame(kStep);
    feet.setPosition({0, 0, 10});
    for (int k = 0; k < 4; ++k) w.frame(kStep);
    EXPECT_EQ(stings(), 1);
  }
}

TEST_F(Jumpscare, HidesFiveSecondsAfterTheEntryAndGoesASecondLaterWhenAsked) {
  const bool destroys[] = {false, true};
  for (bool destroy : destroys) {
    SCOPED_TRACE(destroy ? "isItemDestroy" : "kept");
    World w;
    test::SceneBuilder b(w);
    b.floor();
    b.player({0, 0, 0});
    b.joystick();
    b.audioSource();
    b.object("ScarePoint", {3, 2, 12});
    b.object("GlitchCam").setActive(false);
    SceneObject& v = b.object("J", {0, 1.9f, 10});
    b.configure(v.addComponent<BoxCollider>(), R"({"isTrigger": true, "size": [4, 3.8, 4]})");
    // The std::string wrapper is needed to join the pieces, since two plain literals cannot be
    // added with +. The flag ends up as a bare true or false in the JSON.
    b.configure(v.addComponent<JumpscareTrigger>(),
                std::string(R"({"audioSource": "SingleAudioSource", "target": "ScarePoint",
                    "showGameObj": ["GlitchCam"], "HideGameObj": ["GlitchCam"], "isItemDestroy": )") +
                    (destroy ? "true" : "false") + "}");
    b.build();
    // One frame with the player still outside, so that the move below is a real entry and the
    // counting starts from its frame.
    w.frame(kStep);
    w.findFirst<FPSController>()->placement().setPosition({0, 0, 10});
    w.frame(kStep);  // the entry
    auto glitch = w.findPath("GlitchCam");
    EXPECT_TRUE(glitch->activeSelf());
    EXPECT_TRUE(w.system<AdsSystem>().held()) << "no advert breaks into the scare";
    for (int k = 0; k < 19; ++k) w.frame(kStep);  // 4.75 s
    EXPECT_TRUE(glitch->activeSelf());
    w.frame(kStep);  // 5 s
    EXPECT_FALSE(glitch->activeSelf());
    EXPECT_FALSE(w.system<AdsSystem>().held());
    // Hiding came on frame 20 after the entry (5 s). These three make 23 frames, 5.75 s, and the
    // next one reaches 6 s.
    for (int k = 0; k < 3; ++k) w.frame(kStep);  // 5.75 s
    EXPECT_TRUE(w.findPath("J"));
    w.frame(kStep);  // 6 s
    // The volume is looked up anew each time because it may be gone, whereas the glitch camera is
    // merely inactive and its handle can be kept.
    EXPECT_EQ(w.findPath("J") != nullptr, !destroy);
  }
}

// The checks run right after the entry frame. The same two objects are also on the hide list, so 5
// s later they would be off again.
TEST_F(Jumpscare, FiringSetsTheBoolShowsTheFaceAndSwitchesTheSpiritOff) {
  scare();
  startInSteps();
  EXPECT_TRUE(active("Spirit"));
  enter({0, 0, 10});
  EXPECT_TRUE(lunging());
  EXPECT_TRUE(active("Face"));
  EXPECT_TRUE(active("GlitchCam"));
  EXPECT_FALSE(active("Spirit"));
}

// The game manager's pieces as the house has them, with the panel it shows.
class GameEndingJumpscare : public Jumpscare {
 protected:
  void SetUp() override {
    Jumpscare::SetUp();
    SceneObject& ads = scene.object("Admanager");
    ads.setTag("Admanager");
    ads.addComponent<KovexAds>();
    SceneObject& systems = scene.object("Systems");
    scene.configure(systems.addComponent<GameManager>(), R"({"Audio": ["Drone"]})");
    systems.addComponent<KovexRewardedAds>();
    // Stands for the game's audio: the manager lists it, so finding it inactive after the entry
    // shows that the game over reached the manager.
    scene.object("Drone");
    // The script sits on the parent, which stays active, because the panel it has to show starts
    // inactive.
    SceneObject& ui = scene.object("GameOverUI");
    scene.object("GameOver", {}, &ui).setActive(false);
    scene.configure(ui.addComponent<GameManageUI>(), R"({"gameOverUi": "GameOverUI/GameOver"})");
    scene.configure(scene.player().camera.addComponent<CameraShake>(), R"({"shakeDuration": 1.2, "enabled": false})");
  }
};

TEST_F(GameEndingJumpscare, EndsTheGameAndThePanelComesThreeSecondsLaterWithItsAdvert) {
  scare(R"(, "isGameOverT": true)");
  startInSteps();
  steps(4);
  // Counted just before the entry, so that adverts shown during start-up are not taken for the
  // game-over one.
  const int shows = adverts->count(AdCall::Show, "Rewarded_Android");
  enter({0, 0, 10});
  EXPECT_TRUE(first<GameManager>().isGameOver);
  EXPECT_EQ(first<FPSController>().cameraSensitivity, 0);
  EXPECT_FALSE(active("Drone"));
  // An ordinary scare holds adverts back for its 5 s. The panel comes after 3 s, so a hold here
  // would still be on when its advert is due.
  EXPECT_FALSE(world.system<AdsSystem>().held()) << "the game-over advert must get through";
  steps(11);  // 2.75 s
  EXPECT_FALSE(active("GameOverUI/GameOver"));
  steps(1);  // 3 s
  EXPECT_TRUE(active("GameOverUI/GameOver"));
  steps(8);
  EXPECT_EQ(adverts->count(AdCall::Show, "Rewarded_Android"), shows + 1);
}

// ---- GhostJumpscare ----

class GhostRush : public ScareScene {
 protected:
  void SetUp() override {
    ScareScene::SetUp();
    scene.floor();
    scene.player({0, 0, -6});
    scene.controls();
    // Locked from the start, so that an unlocked door can only be the work of the rush.
    scene.door("MiraWardrobe", {8, 0, 10}, {.locked = true, .text = "The wardrobe is locked."});
    SceneObject& girl = scene.object("Mira", {0, 0, 14});
    auto timeline = std::make_shared<Timeline>();
    // The timeline has a length but no tracks, so playing it leaves her where she was placed and
    // the gap stays constant until the rush.
    timeline->duration = 5;
    girl.addComponent<CutScenePlayer>().timeline = timeline;
    volume<GhostJumpscare>("RushVolume", {0, 0, 4}, R"({"ghostGirl": "Mira", "doors": "MiraWardrobe"})");
  }
  bool locked() { return on<InspectItems>("MiraWardrobe").isLocked; }
  // Measures her distance to the player, so it can be used only while she still exists.
  float gap() { return Vector3::distance(object("Mira").placement().position(), body().position()); }
};

TEST_F(GhostRush, SingsFiveSecondsThenClosesThirtyPercentAFrameForASecondAndIsGone) {
  startInSteps();
  enter({0, 0, 4});  // the entry, frame F
  EXPECT_TRUE(on<CutScenePlayer>("Mira").isPlaying());
  const float start = gap();
  steps(19);  // 4.75 s: where the cut-scene put her
  EXPECT_FLOAT_EQ(gap(), start);
  EXPECT_TRUE(locked());
  // Copied in the last frame before the rush, since her heading changes in the next step.
  const Vector3 away = object("Mira").placement().forward();
  steps(1);  // 5 s: the rush is on from the next frame's step
  EXPECT_FLOAT_EQ(gap(), start);
  // She sang with her back to the player; she comes face first.
  Vector3 toPlayer = body().position() - object("Mira").placement().position();
  // Only the heading is compared, so any difference in height is left out.
  toPlayer.y = 0;
  EXPECT_GT(Vector3::angle(away, toPlayer), 170.0f);
  EXPECT_LT(Vector3::angle(object("Mira").placement().forward(), toPlayer), 0.5f);
  float before = gap();
  // Each frame takes 30 % of what is left, not of the starting distance: from about 10 the gap
  // goes to 7, 4.9 and 3.43. It therefore never reaches zero, and the rush ends by time.
  for (int k = 0; k < 3; ++k) {
    steps(1);
    EXPECT_NEAR(gap(), before * 0.7f, 1e-4f) << "rush frame " << k;
    before = gap();
    EXPECT_FALSE(locked());
  }
  // Locked again by hand, so the check after the last rush frame proves that this step unlocks it
  // too, and not just the first one.
  on<InspectItems>("MiraWardrobe").isLocked = true;
  steps(1);  // 6 s: the last rush frame, then she is gone
  EXPECT_FALSE(world.findPath("Mira"));
  EXPECT_FALSE(locked());
  steps(4);
  EXPECT_FALSE(locked()) << "nothing locks it again";
}

TEST_F(GhostRush, OnlyThePlayerStartsHerAndASecondEntryDoesNotStartHerAgain) {
  SceneObject& box = scene.object("Box", {0, 6, 4});
  scene.configure(box.addComponent<BoxCollider>(), R"({"size": [0.5, 0.5, 0.5]})");
  box.addComponent<RigidBody>();
  startInSteps();
  steps(8);
  EXPECT_FALSE(on<CutScenePlayer>("Mira").isPlaying()) << "a box fell in";
  enter({0, 0, 4});
  steps(3);
  enter({0, 0, -6});
  enter({0, 0, 4});  // 1.25 s after the first entry
  // Five frames after the first entry the song stands near 1.25 s. A restart would have put it
  // back near zero.
  EXPECT_GT(on<CutScenePlayer>("Mira").time(), 1) << "her song is not started again";
  // 5 + 15 frames make 5 s from the first entry. Had the second entry restarted the wait, the rush
  // would not be due until 6.25 s and the gap would not shrink in the next frame.
  steps(15);  // 5 s after the first: the rush is due
  float before = gap();
  steps(1);
  EXPECT_LT(gap(), before) << "the rush follows the first entry";
  steps(3);
  EXPECT_FALSE(world.findPath("Mira"));
}

// ---- TubelightJumpscare ----

class TubeLights : public ScareScene {
 protected:
  // Builds the corridor with the given number of tubes, starts the scene and opens the door, so a
  // test need only enter afterwards. Tube k hangs at z = 18 - 4k, and only a fourth one, Tube3,
  // starts lit, to show what happens to a light beyond the first three.
  void build(int lights) {
    scene.floor();
    scene.player({0, 0, -4});
    scene.controls();
    scene.audioSource();
    scene.door("CellarDoor", {0, 0, 0}, {.yaw = 90});
    std::string list;
    for (int k = 0; k < lights; ++k) {
      scene.object("Tube" + std::to_string(k), {0, 6, 18.0f - 4 * k}).setActive(k == 3);
      list += (k ? ", \"Tube" : "\"Tube") + std::to_string(k) + "\"";
    }
    scene.object("Witch", {0, 0, 22}).setActive(false);
    // The points lie beneath Tube0 and Tube1, at the same z of 18 and 14. The witch starts
    // elsewhere, at 22, so each of her moves can be told apart.
    scene.object("Point0", {0, 0, 18});
    scene.object("Point1", {0, 0, 14});
    scene.object("Cold").setActive(false);
    SceneObject& drone = scene.object("Drone");
    // Silent at start, so the one drone sound counted after the entry is the volume's doing.
    drone.addComponent<AudioSource>().playOnAwake = false;
    volume<TubelightJumpscare>("TubeVolume", {0, 0, 4},
                               R"({"lights": [)" + list + R"(], "transPoints": ["Point0", "Point1"],
        "witchObj": "Witch", "Bgsource": "Drone", "bgClip": "sounds/cellar_drone.ogg",
        "singleSource": "SingleAudioSource", "jumpscare": "sounds/scream_2.ogg", "showObj": ["Cold"],
        "focalCam": "Player/Main Camera", "door": "CellarDoor"})");
    startInSteps();
    // Ajar, and passable as an opened door is.
    on<Animator>("CellarDoor").setBool("isDoorOpen", true);
    steps(8);
    on<BoxCollider>("CellarDoor/Hinge/Panel").isTrigger = true;
  }
  std::vector<SoundRecord> screams() { return sounds("scream_2"); }
  bool lit(int k) { return active("Tube" + std::to_string(k)); }
};

TEST_F(TubeLights, TheDoorShutsAndLocksBehindAndTheVolumeGoes) {
  build(3);
  enter({0, 0, 4});
  EXPECT_FALSE(on<Animator>("CellarDoor").getBool("isDoorOpen"));
  EXPECT_TRUE(on<InspectItems>("CellarDoor").isLocked);
  EXPECT_FALSE(on<BoxCollider>("CellarDoor/Hinge/Panel").isTrigger) << "the door blocks the way back";
  // Only the collider goes. The object itself must stay, as the lookup here shows, while the timed
  // steps are still to come.
  EXPECT_FALSE(object("TubeVolume").getComponent<BoxCollider>());
  EXPECT_EQ(sounds("cellar_drone").size(), 1u);
  EXPECT_EQ(Camera::main(world)->farClipPlane, 45);
  EXPECT_FALSE(renderSettings(world).fog);
  EXPECT_TRUE(active("Cold"));
}

struct TubeCase {
  // The number of tubes decides whether the sequence can finish: with two it stops after the
  // second scream.
  int lights;
  int screams;    // after 12 s
  bool finished;  // the last step came: all dark, the witch gone
};

class TubeLightSteps : public TubeLights, public ::testing::WithParamInterface<TubeCase> {};

TEST_P(TubeLightSteps, FallTwoFiveAndEightSecondsAfterTheEntryWithTheWitchUnderTheFirstTwo) {
  const TubeCase& c = GetParam();
  build(c.lights);
  enter({0, 0, 4});  // frame F: the timer runs from this frame's step
  steps(6);          // F + 6
  EXPECT_TRUE(screams().empty());
  EXPECT_FALSE(lit(0));
  // The entry frame's own step counts, so F + 7 is the eighth quarter second: 8 x 0.25 = 2 s.
  // Likewise F + 19 is 5 s and F + 31 is 8 s.
  steps(1);  // F + 7: 2 s after the frame before the entry
  ASSERT_EQ(screams().size(), 1u);
  EXPECT_TRUE(Vector3::approximatelyEqual(screams()[0].position, {0, 0, 22})) << "where she stood";
  EXPECT_FLOAT_EQ(screams()[0].volume, 0.8f);
  EXPECT_TRUE(lit(0));
  EXPECT_TRUE(active("Witch"));
  // She has already moved to the first point, while the scream was recorded at her old place: the
  // sound starts before the move within the same step.
  EXPECT_TRUE(Vector3::approximatelyEqual(object("Witch").placement().position(), {0, 0, 18}));
  if (c.lights > 3) {
    EXPECT_FALSE(lit(3)) << "an extra light is only switched off";
  }
  steps(11);
  EXPECT_EQ(screams().size(), 1u);
  steps(1);  // F + 19: 3 s later
  ASSERT_EQ(screams().size(), 2u);
  EXPECT_TRUE(Vector3::approximatelyEqual(screams()[1].position, {0, 0, 18}));
  EXPECT_FALSE(lit(0));
  EXPECT_TRUE(lit(1));
  EXPECT_TRUE(Vector3::approximatelyEqual(object("Witch").placement().position(), {0, 0, 14}));
  steps(12);  // F + 31
  // Reaches F + 47, which is 48 frames or 12 s, well past the last step at 8 s, so a stray fourth
  // scream would be counted.
  steps(16);
  EXPECT_EQ(static_cast<int>(screams().size()), c.screams);
  if (c.finished) {
    for (int k = 0; k < c.lights; ++k) EXPECT_FALSE(lit(k)) << k;
    EXPECT_FALSE(active("Witch"));
  }
  // What the sequence leaves: the view short and clear; and while it runs, it keeps it so.
  object("Cold").setActive(false);
  // The view and the cold object are disturbed by hand. With two tubes the sequence is still
  // running and restores 45 and the object in the next step; once it has finished, 60 and the
  // inactive object are left alone.
  Camera::main(world)->farClipPlane = 60;
  steps(1);
  EXPECT_EQ(active("Cold"), !c.finished);
  EXPECT_EQ(Camera::main(world)->farClipPlane, c.finished ? 60 : 45);
  EXPECT_FALSE(renderSettings(world).fog);
}

// Three tubes are the exact fit, four add one that is only switched off, and two leave the third
// step without its light, so the sequence never ends.
INSTANTIATE_TEST_SUITE_P(Lights, TubeLightSteps,
                         ::testing::Values(TubeCase{3, 3, true}, TubeCase{4, 3, true}, TubeCase{2, 2, false}));

}  // namespace
}  // namespace hw
