// The three tutorial forms: panels opened by volumes that any collider fires, the two-step
// controls help and the picture tutorial, driven through their buttons' operations.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/flow/ControlTutorial.h"
#include "game/flow/TutTrigger.h"
#include "game/flow/TutorialManager.h"
#include "game/flow/TutorialTouch.h"
#include "tests/support/GameTest.h"

namespace hw {
namespace {

// The fixture builds a manager with hidden panels and trigger volumes that each name a panel by
// index; the player or a prop is then brought into a volume, a frame is run, and the panels'
// active flags are read back. Objects are set up before start(), and panels are opened only by the
// volumes, never by the tests themselves. The last two tests leave the manager out and call the
// operations of the controls help and the picture tutorial directly.
class Tutorials : public SceneTest {
 protected:
  TutorialManager* manager = nullptr;
  std::vector<SceneObject*> panels;

  // A manager with `n` panels, inactive at start.
  void withPanels(int n) {
    SceneObject& ui = scene.object("Tutorials");
    manager = &ui.addComponent<TutorialManager>();
    for (int k = 0; k < n; ++k) {
      SceneObject& p = scene.object("Tut" + std::to_string(k), {}, &ui);
      p.setActive(false);
      // Both lists are filled in the same order, so an index means the same panel in shown(), in
      // the manager and in a volume.
      panels.push_back(&p);
      manager->tut.emplace_back(&p);
    }
  }
  // A volume opening panel `index`, a box of size 4 around `centre`.
  SceneObject& volume(const std::string& name, Vector3 centre, int index) {
    SceneObject& v = scene.object(name, centre);
    auto& box = v.addComponent<BoxCollider>();
    // As a trigger the box reports what enters it without blocking it, so the player can stand
    // inside and a prop can fall in.
    box.isTrigger = true;
    box.size = {4, 4, 4};
    v.addComponent<TutTrigger>().tiggerNo = index;
    return v;
  }
  std::vector<bool> shown() {
    std::vector<bool> s;
    for (SceneObject* p : panels) s.push_back(p->activeSelf());
    return s;
  }
};

TEST_F(Tutorials, TwoVolumesEnteredInOneFrameOpenTheLaterOnesPanelAndCloseClosesIt) {
  scene.floor();
  // The player starts well away from the volumes, so nothing fires before the test moves it in.
  scene.player({0, 0, -20});
  scene.joystick();
  withPanels(3);
  volume("First", {0, 2, 0}, 0);
  volume("Second", {1, 2, 0}, 2);  // overlaps the first where the player lands
  start();
  // The first box spans x from -2 to 2 and the second from -1 to 3, so x = 0.5 lies in both.
  standAt({0.5f, 0, 0});
  driver.frames(1);
  // Both volumes fired, yet only the second's panel is showing. When they fire in separate frames,
  // as in the next test, both panels stay open.
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(world.find("First"));  // each volume fires once and goes
  EXPECT_FALSE(world.find("Second"));
  manager->Close();
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
}

TEST_F(Tutorials, CloseAfterASecondVolumeClosesTheNewerPanelAndLeavesTheOlderOpen) {
  scene.floor();
  scene.player({0, 0, -20});
  scene.joystick();
  withPanels(2);
  volume("First", {0, 2, 0}, 0);
  // Twelve units on, this box spans z from 10 to 14 and the first from -2 to 2, so the player
  // enters them in different frames.
  volume("Second", {0, 2, 12}, 1);
  start();
  standAt({0, 0, 0});
  driver.frames(1);
  standAt({0, 0, 12});
  driver.frames(1);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true}));
  manager->Close();
  EXPECT_EQ(shown(), (std::vector<bool>{true, false}));
}

TEST_F(Tutorials, AVolumeFiresForAFallingPropAsWellAsForThePlayer) {
  scene.floor();
  withPanels(1);
  volume("Volume", {0, 2, 0}, 0);
  // Starts above the volume, whose top is at 4, and has to fall into it. There is no player in
  // this scene, so only the prop can fire it.
  SceneObject& prop = scene.box("Prop", {0, 8, 0}, {0.5f, 0.5f, 0.5f});
  prop.addComponent<RigidBody>();
  start();
  driver.until([&] { return panels[0]->activeSelf(); }, 120);
  EXPECT_TRUE(panels[0]->activeSelf());
}

TEST_F(Tutorials, TheControlsHelpStepsTwiceAndThenDoesNothing) {
  SceneObject& bg = scene.object("Backdrop");
  SceneObject& move = scene.object("Walking", {}, &bg);
  SceneObject& look = scene.object("Looking", {}, &bg);
  look.setActive(false);
  auto& help = scene.object("Help").addComponent<ControlTutorial>();
  help.movementTut = Ref<SceneObject>(move);
  help.lookTut = Ref<SceneObject>(look);
  help.bgImage = Ref<SceneObject>(bg);
  start();
  struct State {
    bool walking, looking, backdrop;
  };
  // The first press swaps walking for looking, the second hides looking together with the
  // backdrop, and the third finds nothing left to do.
  const State after[] = {{false, true, true}, {false, false, false}, {false, false, false}};
  for (const State& s : after) {
    help.MovementTut();
    EXPECT_EQ(move.activeSelf(), s.walking);
    EXPECT_EQ(look.activeSelf(), s.looking);
    EXPECT_EQ(bg.activeSelf(), s.backdrop);
  }
  bg.setActive(true);  // shown again by something else: a third press leaves it alone
  help.MovementTut();
  EXPECT_TRUE(bg.activeSelf());
}

TEST_F(Tutorials, ThePictureButtonStepsThroughThePicturesAndHidesThePanelAfterTheLast) {
  for (int pictures : {1, 3}) {
    SCOPED_TRACE(pictures);
    // Each picture count gets a world of its own, so this test steps w itself and does not use the
    // fixture's driver.
    World w;
    test::SceneBuilder b(w);
    SceneObject& panel = b.object("PanelTut");
    auto& image = b.object("Picture", {}, &panel).addComponent<Image>();
    auto& tut = b.object("Pictures").addComponent<TutorialTouch>();
    // The sprites are blank but separately allocated, so comparing the pointers tells which
    // picture is shown.
    for (int k = 0; k < pictures; ++k) tut.tutSprite.push_back(std::make_shared<Sprite>());
    image.sprite = tut.tutSprite[0];
    tut.tutorialImg = Ref<Image>(image);
    tut.PanelTut = Ref<SceneObject>(panel);
    b.build();
    w.frame(kFrame);
    // The first picture is already up, so three pictures take two presses to step through and a
    // third to hide the panel. With one picture this loop does not run and the first press hides
    // it.
    for (int k = 1; k < pictures; ++k) {
      tut.ChangeSprite();
      EXPECT_EQ(image.sprite, tut.tutSprite[static_cast<size_t>(k)]);
      EXPECT_TRUE(panel.activeSelf());
    }
    tut.ChangeSprite();
    EXPECT_FALSE(panel.activeSelf());
    // The press that hides the panel leaves the last picture in place; it neither wraps round to
    // the first nor clears the image.
    EXPECT_EQ(image.sprite, tut.tutSprite.back());
  }
}

}  // namespace
}  // namespace hw
