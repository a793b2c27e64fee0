// Object sounds under the inspect press, and the horror bed that fades in once the landing
// ghost's event has begun.
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "game/appliances/AudioManager.h"
#include "game/appliances/ObjAudioManager.h"
#include "game/interaction/InspectButton.h"
#include "game/interaction/InspectGameObj.h"
#include "game/scares/GhostTrigger.h"
#include "tests/support/GameTest.h"

namespace hw {
namespace {

class ObjectSound : public SceneTest {
 protected:
  // A piano key in view, 2.5 ahead of the eye, with the sound and (if asked) the empty
  // inspect trigger that consumes the press, as the house's piano has.
  void build(bool consumer) {
    scene.floor();
    scene.player({0, 0, 0});
    scene.controls();
    scene.audioSource();
    SceneObject& key = scene.box("PianoKey", {0, 3.4f, 2.5f}, {0.6f, 0.2f, 0.4f}, "Interactable");
    scene.box("Wall", {4, 3.4f, 2.5f}, {0.6f, 0.6f, 0.6f}, "Interactable");
    scene.configure(key.addComponent<ObjAudioManager>(),
                    R"({"audioClip": "sounds/piano_note.ogg", "audioGameObj": "SingleAudioSource", "pitch": 1.2,
                        "volume": 0.7, "priority": 40, "targetObj": "PianoKey"})");
    // After the sound, so the sound sees the press before the trigger clears it.
    if (consumer) key.addComponent<InspectGameObj>();
    start();
    gameLog().capture(true);
    gameLog().clear();
  }
  void TearDown() override {
    gameLog().capture(false);
    gameLog().clear();
    SceneTest::TearDown();
  }
};

TEST_F(ObjectSound, APressOnTheKeySoundsItThereWithItsSettings) {
  build(true);
  lookAt("PianoKey");
  ASSERT_TRUE(driver.tap("InspectButton"));
  driver.frames(3);
  auto notes = sounds("piano_note");
  ASSERT_EQ(notes.size(), 1u) << "the trigger clears the press in the frame it is seen";
  EXPECT_TRUE(Vector3::approximatelyEqual(notes[0].position, object("PianoKey").placement().position()));
  EXPECT_FLOAT_EQ(notes[0].pitch, 1.2f);
  EXPECT_FLOAT_EQ(notes[0].volume, 0.7f);
  EXPECT_EQ(on<AudioSource>("SingleAudioSource").priority, 40);
  EXPECT_EQ(gameLog().count("make a noise"), 1u);
}

TEST_F(ObjectSound, WithNoOneToClearThePressItSoundsEveryFrameUntilCleared) {
  build(false);
  lookAt("PianoKey");
  first<InspectButton>().isInspectButtonPressed = true;
  driver.frames(5);
  EXPECT_EQ(sounds("piano_note").size(), 5u);
  first<InspectButton>().isInspectButtonPressed = false;
  driver.frames(5);
  EXPECT_EQ(sounds("piano_note").size(), 5u);
}

TEST_F(ObjectSound, APressWhileTheProbeRestsElsewhereIsSilent) {
  build(false);
  lookAt("Wall");
  first<InspectButton>().isInspectButtonPressed = true;
  driver.frames(3);
  EXPECT_TRUE(sounds("piano_note").empty());
  EXPECT_EQ(gameLog().count("make a noise"), 0u);
}

class HorrorBed : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    scene.floor();
    scene.player({0, 0, -8});
    scene.joystick();
    SceneObject& girl = scene.object("Mira", {0, 0, 27});
    girl.addComponent<Animation>();
    SceneObject& v = scene.object("LandingVolume", {0, 1.9f, 0});
    scene.configure(v.addComponent<BoxCollider>(), R"({"isTrigger": true, "size": [4, 3.8, 4]})");
    scene.configure(v.addComponent<GhostTrigger>(), R"({"ghostAnim": "Mira", "girl": "Mira",
        "cam": "Player/Main Camera", "player": "Player", "Camera": "Player/Main Camera"})");
    SceneObject& bed = scene.object("HorrorBed");
    bed.addComponent<AudioSource>().playOnAwake = false;
    SceneObject& systems = scene.object("Systems");
    scene.configure(systems.addComponent<AudioManager>(),
                    R"({"audioSource": "HorrorBed", "soundeffects": ["sounds/horror_bed.ogg"]})");
    start();
  }
  float volume() { return on<AudioSource>("HorrorBed").volume(); }
};

TEST_F(HorrorBed, StartsSilentWhenTheGhostEventBeginsAndFadesInOverAThousandFrames) {
  EXPECT_EQ(volume(), 0);
  driver.frames(30);
  EXPECT_TRUE(sounds("horror_bed").empty());
  standAt({0, 0, 0});  // the event begins in this frame
  ASSERT_EQ(sounds("horror_bed").size(), 1u);
  EXPECT_EQ(volume(), 0) << "inaudible in its first frame";
  driver.frames(1);
  EXPECT_NEAR(volume(), 0.001f, 1e-6f);
  // Steps of a millionth round to the float's spacing: a little faster in the upper half.
  driver.frames(499);
  EXPECT_NEAR(volume(), 0.5f, 0.01f);
  driver.frames(450);
  EXPECT_LT(volume(), 1);
  driver.frames(50);  // about 17 s at 60 frames a second
  EXPECT_EQ(volume(), 1);
  driver.frames(60);
  EXPECT_EQ(volume(), 1) << "and no further";
}

TEST_F(HorrorBed, ASecondGhostEventDoesNotStartItAgain) {
  standAt({0, 0, 0});
  driver.frames(30);
  standAt({0, 0, -8});
  first<GhostTrigger>().isGhostTrigger = false;
  standAt({0, 0, 0});
  driver.frames(400);
  EXPECT_EQ(sounds("horror_bed").size(), 1u);
}

}  // namespace
}  // namespace hw
