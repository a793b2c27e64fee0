/*
 * Drives animators, single clips and cut-scenes frame by frame in small worlds, and checks what
 * they write to placements and registered fields. Most inputs are JSON texts written to a
 * temporary folder and read back by the real loaders; the door and drawer controllers come from
 * the game's own assets. Time moves only through World::frame, in steps of 1/60 s. A clip or
 * timeline started by play() samples t = 0 on its first frame, so after n frames it stands at (n -
 * 1)/60 s. The last test destroys animated objects and checks that nothing still holds them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "core/FieldCodecs.h"
#include "core/World.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/CutScenePlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"

namespace hw {

// A lamp with a colour and a switch that clips can key, and an operation they can call.
struct Lamp : Behaviour {
  Color color = Color::white();
  bool lit = false;
  int flashes = 0;
  void Flash() { ++flashes; }
};

// Clips reach these members through their registered names: a curve's property "Lamp.color" finds
// the field, and an event's op "Flash" finds the operation. Renaming a member here breaks the clip
// texts below.
HW_REGISTER(Lamp) {
  HW_FIELD(color);
  HW_FIELD(lit);
  HW_OP(Flash);
}

// A behaviour whose every-frame moment is given by the test.
struct Script : Behaviour {
  // May be left empty; update() tests it first, since calling an empty std::function throws.
  std::function<void()> step;
  void update() override {
    if (step) step();
  }
};

}  // namespace hw

using namespace hw;

namespace {

constexpr float kFrame = 1.0f / 60;

// Writes an asset into a temporary folder and returns its absolute path.
std::string asset(const std::string& name, const std::string& text) {
  // The stream is a temporary, destroyed at the end of its statement. The file is therefore
  // flushed and closed before a loader opens it by the returned path.
  std::string path = ::testing::TempDir() + "/" + name;
  std::ofstream(path) << text;
  return path;
}

void frames(World& w, int n) {
  for (int i = 0; i < n; ++i) w.frame(kFrame);
}

// The hinge's turn about its local y axis, in degrees. The door must have a "Hinge" below it, as
// the result of find() is used unchecked.
float hingeAngle(SceneObject& door) { return door.placement().find("Hinge")->localEulerAngles().y; }

// A door as the house places it: the animator on the door, the hinge below it.
struct DoorWorld {
  // The members are initialised in the order declared, and the later ones are made from the
  // earlier: the world first, then its objects, then the animator on the door.
  World world;
  SceneObject& door = world.createObject("Door");
  SceneObject& hinge = world.createObject("Hinge");
  Animator& animator;
  DoorWorld() : animator(door.addComponent<Animator>()) {
    hinge.placement().setParent(&door.placement(), false);
    animator.controller = assets::load<AnimatorController>("animation/door.controller.json");
  }
};

// Idle until "fire" is raised; Shot flashes the lamp once and returns to Idle.
const char* kShotController = R"({
  "parameters": [{"name": "fire", "type": "trigger"}, {"name": "level", "type": "int", "default": 0}],
  "states": [{"name": "Idle"}, {"name": "Shot", "clip": "%CLIP%"}, {"name": "High"}],
  "transitions": [
    {"from": "Idle", "to": "Shot", "conditions": [{"parameter": "fire"}]},
    {"from": "Shot", "to": "Idle", "exitTime": 1},
    {"from": "any", "to": "High", "conditions": [{"parameter": "level", "greater": 2}]}
  ]})";

// The clip's absolute path is known only at run time, so it replaces the six characters of %CLIP%
// in the controller text. The clip's one event is at time 0, so entering Shot is enough to flash
// the lamp.
std::shared_ptr<AnimatorController> shotController() {
  std::string clip = asset("shot.clip.json", R"({"length": 0.5, "events": [{"time": 0, "op": "Flash"}]})");
  std::string text = kShotController;
  text.replace(text.find("%CLIP%"), 6, clip);
  return loadAnimatorControllerFile(asset("shot.controller.json", text));
}

}  // namespace

// ---- controllers ----

TEST(Animators, TheDoorOpensOnIsDoorOpenAndClosesWhenItIsCleared) {
  DoorWorld w;
  frames(w.world, 5);
  EXPECT_EQ(w.animator.currentState(), "Closed");
  EXPECT_NEAR(hingeAngle(w.door), 0, 1e-3);

  w.animator.setBool("isDoorOpen", true);
  frames(w.world, 30);
  EXPECT_EQ(w.animator.currentState(), "Opening");
  // Half a second into the opening, the hinge must be clearly between its ends. The bounds are
  // wide so that the shape of the curve may change.
  float halfway = hingeAngle(w.door);
  EXPECT_GT(halfway, 30);
  EXPECT_LT(halfway, 84);
  frames(w.world, 40);
  EXPECT_EQ(w.animator.currentState(), "Open");
  EXPECT_NEAR(hingeAngle(w.door), 90, 1e-3);

  // Setting the value it already has, every frame, restarts nothing.
  float inOpen = w.animator.stateTime();
  for (int i = 0; i < 20; ++i) {
    w.animator.setBool("isDoorOpen", true);
    w.world.frame(kFrame);
  }
  EXPECT_EQ(w.animator.currentState(), "Open");
  EXPECT_GT(w.animator.stateTime(), inOpen);
  EXPECT_NEAR(hingeAngle(w.door), 90, 1e-3);

  w.animator.setBool("isDoorOpen", false);
  // The parameter changes at once, with no frame in between; the state follows when the animator
  // next runs.
  EXPECT_FALSE(w.animator.getBool("isDoorOpen"));
  frames(w.world, 70);
  EXPECT_EQ(w.animator.currentState(), "Closed");
  EXPECT_NEAR(hingeAngle(w.door), 0, 1e-3);
}

TEST(Animators, ATriggerFiresOnceAndStaysRaisedUntilConsumed) {
  World world;
  SceneObject& o = world.createObject("Gun");
  Lamp& lamp = o.addComponent<Lamp>();
  Animator& a = o.addComponent<Animator>();
  a.controller = shotController();

  a.setTrigger("fire");
  a.setTrigger("fire");  // raised again while raised: no second shot
  EXPECT_TRUE(a.getBool("fire"));
  // One frame both takes the transition and lowers the trigger. The two raises before it were a
  // single flag, not a count of two.
  frames(world, 1);
  EXPECT_EQ(a.currentState(), "Shot");
  EXPECT_FALSE(a.getBool("fire"));
  // The shot clip lasts 0.5 s and exitTime 1 waits for its end, so 60 frames bring the gun back to
  // Idle with time left for a second shot, had one been queued.
  frames(world, 60);
  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_EQ(lamp.flashes, 1);

  // A trigger raised where no transition uses it waits for one that does.
  a.setInteger("level", 3);
  frames(world, 1);
  EXPECT_EQ(a.currentState(), "High");
  a.setTrigger("fire");
  frames(world, 30);
  EXPECT_TRUE(a.getBool("fire"));
  EXPECT_EQ(lamp.flashes, 1);
}

TEST(Animators, AnUnknownParameterIsIgnoredWithOneDiagnostic) {
  DoorWorld w;
  diagnostics().capture(true);
  diagnostics().clear();
  w.animator.setBool("isDoorOpne", true);
  w.animator.setTrigger("isDoorOpne");
  w.animator.setBool("isDoorOpen", true);
  w.animator.setTrigger("isDoorOpen");  // a bool is not a trigger
  frames(w.world, 2);
  auto lines = diagnostics().lines();
  diagnostics().capture(false);
  // Three of the calls are wrong, yet there are two lines: the misspelt name is reported once
  // although it was used twice, and the trigger call on a bool gives the other.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("isDoorOpne"), std::string::npos);
  EXPECT_NE(lines[0].find("Door"), std::string::npos);
  // The rejected setTrigger left the bool as setBool had set it, so the door still opens.
  EXPECT_EQ(w.animator.currentState(), "Opening");
}

TEST(Animators, ADisabledControllerLeavesItsObjectsAndKeepsWhatIsSet) {
  DoorWorld w;
  w.animator.setBool("isDoorOpen", true);
  frames(w.world, 20);
  w.animator.setEnabled(false);
  // The angle where the opening was interrupted, kept to check where it resumes.
  float stopped = hingeAngle(w.door);
  w.hinge.placement().setLocalEulerAngles({0, 45, 0});  // nothing puts it back while disabled
  w.animator.setBool("isDoorOpen", false);
  frames(w.world, 100);
  EXPECT_NEAR(hingeAngle(w.door), 45, 1e-3);
  EXPECT_EQ(w.animator.currentState(), "Opening");

  // Enabling resumes the opening where it stopped, then the kept "false" closes the door.
  w.animator.setEnabled(true);
  w.world.frame(kFrame);
  // One frame of opening has passed since the stop, hence the tolerance of 3 degrees. The 45
  // degrees written by hand are gone.
  EXPECT_NEAR(hingeAngle(w.door), stopped, 3);
  // Time enough to finish the opening and begin closing, but not to finish that; the "false" set
  // while disabled takes effect only now.
  frames(w.world, 60);
  EXPECT_EQ(w.animator.currentState(), "Closing");
  frames(w.world, 70);
  EXPECT_NEAR(hingeAngle(w.door), 0, 1e-3);

  // The same holds for an inactive object.
  w.door.setActive(false);
  w.animator.setBool("isDoorOpen", true);
  frames(w.world, 10);
  // Neither the clip nor the transitions run on an inactive object, so the new value waits for the
  // first frame after it is active again.
  EXPECT_EQ(w.animator.currentState(), "Closed");
  w.door.setActive(true);
  frames(w.world, 1);
  EXPECT_EQ(w.animator.currentState(), "Opening");
}

TEST(Animators, TheyOverrideBehaviourWritesOnlyToWhatTheirClipAnimates) {
  DoorWorld w;
  auto& script = w.world.createObject("Pusher").addComponent<Script>();
  // Writes the rotation and the position in each frame. The animator has the last word on the
  // rotation, which its clip keys even in the Closed state; the position is not keyed, so the
  // script's value stays.
  script.step = [&] {
    w.hinge.placement().setLocalEulerAngles({0, 10, 0});
    w.hinge.placement().setLocalPosition({1, 2, 3});
  };
  frames(w.world, 3);
  EXPECT_NEAR(hingeAngle(w.door), 0, 1e-3);
  EXPECT_EQ(w.hinge.placement().localPosition(), Vector3(1, 2, 3));
}

// ---- clips ----

TEST(AnimationClips, CurvesKeyRegisteredFieldsAndBoolsStep) {
  World world;
  SceneObject& o = world.createObject("Lamp");
  Lamp& lamp = o.addComponent<Lamp>();
  Animation& anim = o.addComponent<Animation>();
  // Switched off so that the clip's time starts at the play() call below.
  anim.playAutomatically = false;
  anim.clip = loadAnimationClipFile(asset("fade.clip.json", R"({"curves": [
      {"property": "Lamp.color", "channel": 3, "keys": [[0, 1], [1, 0]]},
      {"property": "Lamp.lit", "keys": [[0, false], [0.5, true]]}]})"));
  anim.play();
  frames(world, 1);
  EXPECT_FLOAT_EQ(lamp.color.a, 1);
  // Sixteen frames in all, so t = 15/60. Alpha has gone a quarter of the way from 1 to 0, giving
  // 0.75, while the bool keeps its first key until 0.5 s, with nothing in between.
  frames(world, 15);  // t = 0.25
  EXPECT_NEAR(lamp.color.a, 0.75f, 1e-3);
  EXPECT_FALSE(lamp.lit);
  frames(world, 30);  // t = 0.75
  EXPECT_TRUE(lamp.lit);
  EXPECT_FLOAT_EQ(lamp.color.r, 1);  // other channels untouched
  EXPECT_TRUE(anim.isPlaying());
  // Now t = 65/60, past the last key at 1 s: the clip stops and leaves the final value, alpha 0,
  // in the field.
  frames(world, 20);
  EXPECT_FALSE(anim.isPlaying());
  EXPECT_FLOAT_EQ(lamp.color.a, 0);
}

TEST(AnimationClips, MalformedFilesFailNamingTheFileAndTheField) {
  struct Case {
    const char* name;
    const char* text;
    // Text the error must contain. For most rows it is the place in the JSON, so
    // "curves[0].keys[1][0]" is the time of the second key, which goes backwards in that row.
    const char* field;
    bool controller;
  } cases[] = {
      {"bad1.clip.json", R"({"curves": [{"property": "localPosition", "keys": [[0, [1, 2]]]}]})",
       "curves[0].keys[0][1]", false},
      {"bad2.clip.json", R"({"curves": [{"property": "Lamp.colour", "keys": [[0, 1]]}]})", "curves[0].property", false},
      {"bad3.clip.json", R"({"curves": [{"property": "localScale", "keys": [[1, [1, 1, 1]], [0, [1, 1, 1]]]}]})",
       "curves[0].keys[1][0]", false},
      {"bad4.clip.json", R"({"curves": [], "evnts": []})", "evnts", false},
      {"bad5.clip.json", R"({"curves": [ )", "not valid JSON", false},
      {"bad1.controller.json",
       R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})", "transitions[0].to",
       true},
      {"bad2.controller.json", R"({"parameters": [{"name": "p", "type": "bool"}], "states": [{"name": "A"}],
          "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "q", "equals": true}]}]})",
       "transitions[0].conditions[0].parameter", true},
      {"bad3.controller.json", R"({"parameters": [{"name": "p", "type": "boolean"}], "states": [{"name": "A"}]})",
       "parameters[0].type", true},
      {"bad4.controller.json", R"({"states": [{"name": "A", "clip": "animation/none.clip.json"}]})", "states[0].clip",
       true},
      {"bad5.controller.json", R"({"states": [{"name": "A", "speed": "fast"}]})", "states[0].speed", true},
  };
  for (const Case& c : cases) {
    std::string path = asset(c.name, c.text);
    try {
      if (c.controller)
        loadAnimatorControllerFile(path);
      else
        loadAnimationClipFile(path);
      // Reached only if the loader did not throw. It is not fatal, so the remaining rows still
      // run.
      ADD_FAILURE() << c.name << " loaded";
    } catch (const AssetError& e) {
      // The message must name both the file and the spot in it. An exception of another type is
      // not caught here and fails the test.
      std::string what = e.what();
      EXPECT_NE(what.find(path), std::string::npos) << what;
      EXPECT_NE(what.find(c.field), std::string::npos) << what;
    }
  }
}

TEST(AnimationClips, TheGamesControllersLoad) {
  for (const char* f : {"animation/door.controller.json", "animation/drawer.controller.json"}) {
    auto c = assets::load<AnimatorController>(f);
    EXPECT_GE(c->parameterIndex("isDoorOpen"), 0) << f;
  }
  // The drawer slides along its local z only.
  World world;
  SceneObject& table = world.createObject("Table");
  SceneObject& drawer = world.createObject("Drawer");
  drawer.placement().setParent(&table.placement(), false);
  // The x and y are not zero, so that a clip which keyed the whole position would be noticed.
  // After one second only z has changed, from 0 to 0.8.
  drawer.placement().setLocalPosition({0.5f, 0.3f, 0});
  Animator& a = table.addComponent<Animator>();
  a.controller = assets::load<AnimatorController>("animation/drawer.controller.json");
  a.setBool("isDoorOpen", true);
  frames(world, 60);
  EXPECT_EQ(drawer.placement().localPosition(), Vector3(0.5f, 0.3f, 0.8f));
}

// ---- cut-scenes ----

TEST(CutScenes, ATimelineMovesTwoObjectsShowsOneAndEnds) {
  World world;
  SceneObject& stage = world.createObject("Stage");
  SceneObject& ghost = world.createObject("Ghost");
  SceneObject& witch = world.createObject("Witch");
  // The ghost is a child of the stage, so its track path "Ghost" is relative to the player's
  // object. The witch is not, and is reached from the scene root with "/Witch".
  ghost.placement().setParent(&stage.placement(), false);
  witch.setActive(false);
  std::string walk = asset("walk.clip.json",
                           R"({"curves": [{"property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [0, 0, 10]]]}]})");
  std::string rise = asset("rise.clip.json",
                           R"({"curves": [{"property": "localPosition", "keys": [[0, [0, 0, 0]], [2, [0, 4, 0]]]}]})");
  auto& player = stage.addComponent<CutScenePlayer>();
  player.timeline = loadTimelineFile(asset("scene.timeline.json", R"({"duration": 2, "tracks": [
      {"type": "animation", "path": "Ghost", "clip": ")" + walk + R"("},
      {"type": "animation", "path": "/Witch", "clip": ")" + rise + R"(", "start": 0.5},
      {"type": "activation", "path": "/Witch", "start": 0.5, "end": 3}]})"));
  int ended = 0;
  player.stopped.addListener([&] { ++ended; });

  player.play();
  frames(world, 32);  // the first frame samples t = 0; now t = 31/60
  // The walk covers 10 units in 1 s, so at 31/60 s z is about 5.17. The witch's activation began
  // at 0.5 s, just before.
  EXPECT_NEAR(ghost.placement().localPosition().z, 5, 0.2f);
  EXPECT_TRUE(witch.activeSelf());
  frames(world, 60);  // t = 91/60
  // The walk ended at 1 s and the ghost holds its last key. The rise started at 0.5 s, so it is
  // about 1.02 s in, and 4 units over 2 s put the witch at about 2.03.
  EXPECT_NEAR(ghost.placement().localPosition().z, 10, 1e-4);
  EXPECT_NEAR(witch.placement().localPosition().y, 2, 0.1f);
  EXPECT_TRUE(player.isPlaying());
  frames(world, 40);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(ended, 1);
  // The timeline's 2 s cut the rise short: it had run for 1.5 s of its 2, which gives 3 units, not
  // 4.
  EXPECT_NEAR(witch.placement().localPosition().y, 3, 0.1f);

  // Play starts from the beginning, also while playing.
  player.play();
  frames(world, 30);
  player.play();
  // A single frame samples t = 0 again: the ghost is back at its start and the witch hidden, as
  // her activation begins at 0.5 s. Carrying on from the earlier play would show neither.
  frames(world, 1);
  EXPECT_NEAR(ghost.placement().localPosition().z, 0, 1e-4);
  EXPECT_FALSE(witch.activeSelf());
}

TEST(CutScenes, AnAnimationComponentPlaysItsDefaultClipOnStartOrOnPlay) {
  World world;
  SceneObject& spider = world.createObject("Spider");
  // Inactive while the component is added, so that its automatic start does not happen before the
  // clip is set. Activating the object then starts it at once, with no frame needed.
  spider.setActive(false);
  auto& anim = spider.addComponent<Animation>();
  anim.clip = loadAnimationClipFile(asset(
      "crawl.clip.json", R"({"curves": [{"property": "localPosition", "channel": 0, "keys": [[0, 0], [1, 3]]}]})"));
  spider.setActive(true);
  EXPECT_TRUE(anim.isPlaying());
  frames(world, 70);
  EXPECT_FLOAT_EQ(spider.placement().localPosition().x, 3);
  EXPECT_FALSE(anim.isPlaying());
  anim.play();
  frames(world, 1);
  EXPECT_FLOAT_EQ(spider.placement().localPosition().x, 0);
}

TEST(CutScenes, AnAudioTrackPlaysItsClipOnTheSourceAtItsTime) {
  std::string sound = ::testing::TempDir() + "/sting.wav";
  // 4410 samples on one channel at 44100 Hz last 0.1 s, long enough to be still playing when the
  // test looks at the source.
  ASSERT_TRUE(wav::write(sound, std::vector<float>(4410, 0.25f), 1, 44100));
  World world;
  SceneObject& stage = world.createObject("Stage");
  auto& source = world.createObject("Speaker").addComponent<AudioSource>();
  auto& player = stage.addComponent<CutScenePlayer>();
  player.timeline = loadTimelineFile(asset("sting.timeline.json", R"({"duration": 1, "tracks": [
      {"type": "audio", "path": "/Speaker", "clip": ")" + sound + R"(", "time": 0.5}]})"));
  player.play();
  // The thirtieth frame stands at 29/60 s, just short of the track's 0.5 s; two more bring it to
  // 31/60 s, just past.
  frames(world, 30);
  EXPECT_TRUE(world.system<AudioSystem>().started().empty());
  frames(world, 2);
  // Fatal if the count is wrong, because the next line reads element 0.
  ASSERT_EQ(world.system<AudioSystem>().started().size(), 1u);
  EXPECT_EQ(world.system<AudioSystem>().started()[0].clip, sound);
  EXPECT_TRUE(source.isPlaying());
}

// What an animation component binds refers back to its own object: unless the bindings go
// with the component, a destroyed animated object would stay in memory until the scene ends.
TEST(AnimationMemory, DestroyedAnimatedObjectsAreFreedWithTheirBindings) {
  std::string slide = asset("slide.clip.json", R"({"curves": [
      {"property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [0, 0, 10]]]},
      {"path": "Part", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}]})");
  std::string timeline = asset("slide.timeline.json", R"({"duration": 2, "tracks": [
      {"type": "animation", "path": ".", "clip": ")" + slide +
                                                          R"("}]})");
  struct Case {
    const char* what;
    // Puts one kind of animation component on the object and sets it going. Lambdas that need the
    // temporary files capture their paths by reference, which holds because both strings outlive
    // the table.
    std::function<void(SceneObject&)> animate;
  };
  const Case cases[] = {
      {"an animator",
       [](SceneObject& o) {
         o.addComponent<Animator>().controller = assets::load<AnimatorController>("animation/door.controller.json");
       }},
      {"an animation",
       [&](SceneObject& o) {
         auto& anim = o.addComponent<Animation>();
         anim.clip = loadAnimationClipFile(slide);
         anim.play();
       }},
      {"a cut-scene player",
       [&](SceneObject& o) {
         auto& player = o.addComponent<CutScenePlayer>();
         player.timeline = loadTimelineFile(timeline);
         player.play();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    SceneObject& root = world.createObject("Door");
    // Both children are needed: the slide clip binds "Part", and the door controller animates the
    // hinge.
    world.createObject("Part").placement().setParent(&root.placement(), false);
    world.createObject("Hinge").placement().setParent(&root.placement(), false);
    c.animate(root);
    // Lets the component run, so that its bindings exist before the object is destroyed.
    frames(world, 10);
    world.destroy(root);
    // The destruction gets two frames to complete. The count must then be back at zero; a binding
    // that still referred to the object would keep it in memory.
    frames(world, 2);
    EXPECT_EQ(world.graveCount(), 0u);
  }
}
