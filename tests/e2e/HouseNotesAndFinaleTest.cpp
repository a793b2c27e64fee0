// The Pellar House played headless through the real input path: Ilse's letter read on the
// hall console, filed and seen again in the notes panel, the probe on what lies on the
// furniture, and the attic's cloth figure ending the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/interaction/ObjectTrigger.h"
#include "game/inventory/rotateNotes.h"
#include "game/player/StartPoints.h"
#include "game/scares/GhostClothTrigger.h"
#include "game/scares/GhostTrigger.h"
#include "tests/e2e/PellarHouseTest.h"

using namespace hw;

namespace {

using HouseScene = test::PellarHouseTest;

TEST_F(HouseScene, IlsesLetterIsReadOnTheHallConsoleAndFiledInTheNotesPanel) {
  rotateNotes& note = *object("Note1").getComponent<rotateNotes>();
  ASSERT_TRUE(driver.walkTo({0, 0, 8}));
  ASSERT_TRUE(driver.walkTo({-4.4f, 0, 15.4f}));
  ASSERT_TRUE(driver.aimAt("Note1"));
  driver.frames(2);
  EXPECT_EQ(world.findFirst<ObjectTrigger>()->triggerObject.get(), &object("Note1"));

  ASSERT_TRUE(driver.tap("InspectButton"));
  EXPECT_TRUE(note.isInspecting);
  EXPECT_TRUE(object("NotesOverlay").getComponent<Animator>()->getBool("isNotesUp"));
  EXPECT_EQ(object("NotesOverlay/Page/Text").getComponent<Text>()->text.rfind("To whoever has come home", 0), 0u);

  ASSERT_TRUE(driver.tap("CloseButton"));
  driver.frames(30);
  EXPECT_FALSE(note.isInspecting);
  EXPECT_TRUE(note.isNoteFound);
  EXPECT_FALSE(object("NotesOverlay").getComponent<Animator>()->getBool("isNotesUp"));
  EXPECT_TRUE(object("NotesPanel/PanelUI/NoteButton1").getComponent<Button>()->interactable);
  EXPECT_FALSE(object("NotesPanel/PanelUI/NoteButton2").getComponent<Button>()->interactable);
  // In the notes panel the letter itself comes before the panel's camera.
  ASSERT_TRUE(driver.tap("NotebookButton"));
  ASSERT_TRUE(driver.tap("NoteButton1"));
  driver.frames(60);
  const Camera& view = *object("NotesPanel/PanelCamera").getComponent<Camera>();
  ASSERT_TRUE(view.isActiveAndEnabled());
  const Vector3 seen = view.worldToViewportPoint(object("Note1").placement().position());
  EXPECT_GT(seen.z, view.nearClipPlane);
  EXPECT_TRUE(seen.x > 0.5f && seen.x < 1 && seen.y > 0 && seen.y < 1) << seen.x << ", " << seen.y;
  EXPECT_TRUE(diagnostics().lines().empty());
}

// What lies on the furniture or marks a part of it is what the probe finds from where a
// player stands: the note on the piano's top, the piano's keys under the raised fallboard, the
// clock's dial high on its hood.
TEST_F(HouseScene, TheProbeFindsWhatLiesOnTheFurnitureFromBesideIt) {
  struct Case {
    const char* room;
    std::vector<Vector3> walk;  // from the room's start point
    const char* target;
    Vector3 aimAt;  // a point of the model's part, not the target's centre
  };
  const Case cases[] = {
      {"LivingRoom", {{-11.0f, 0, 3.4f}}, "Note2", {-11.0f, 3.04f, 1.0f}},
      {"LivingRoom", {{-12.6f, 0, 3.4f}}, "PianoKeys", {-13.2f, 1.93f, 1.5f}},
      {"Hall", {{-5.5f, 0, 5.8f}}, "ClockFace", {-5.93f, 4.5f, 2.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    ASSERT_TRUE(putPlayerAt(world, c.room));
    driver.frames(2);
    for (Vector3 p : c.walk) ASSERT_TRUE(driver.walkTo(p, 0.3f));
    ASSERT_TRUE(driver.aimAt(c.aimAt, 0.5f));
    driver.frames(2);
    SceneObject* found = world.findFirst<ObjectTrigger>()->triggerObject.get();
    EXPECT_EQ(found, &object(c.target)) << (found ? found->name() : std::string("nothing"));
  }
  EXPECT_TRUE(diagnostics().lines().empty());
}

TEST_F(HouseScene, TheClothFigureAtTheCandleCircleEndsTheGame) {
  ASSERT_TRUE(putPlayerAt(world, "Attic"));
  driver.frames(2);
  GhostClothTrigger& finale = *world.findFirst<GhostClothTrigger>();
  SceneObject& figure = *finale.Ghost;
  EXPECT_FALSE(figure.activeInHierarchy());
  // Walking into the circle's edge: the figure stands behind, the walk stops short of the goal.
  driver.walkTo({-14.5f, 13, 7}, 0.6f, 600);
  ASSERT_TRUE(figure.activeInHierarchy());
  EXPECT_FALSE(world.findFirst<GameManager>()->isGameFinished) << "not before she is looked at";

  const Vector3 ghost = figure.placement().position();
  EXPECT_NEAR(ghost.x, -19.0f, 0.01f);
  ASSERT_TRUE(driver.aimAt(ghost + Vector3(0, 1.8f, 0), 2.0f));
  ASSERT_TRUE(driver.until([&] { return world.findFirst<GameManager>()->isGameFinished; }, 120));
  EXPECT_FALSE(finale.candle->activeSelf()) << "the lantern is blown out";
  driver.frames(2);
  EXPECT_TRUE(active("HUD/ThankYou"));
  EXPECT_TRUE(diagnostics().lines().empty());
}

TEST_F(HouseScene, OnTheLandingTheViewIsTurnedDownTheCorridorToMiraAndSheIsGone) {
  ASSERT_TRUE(putPlayerAt(world, "Landing"));
  GhostTrigger& ghost = *world.findFirst<GhostTrigger>();
  SceneObject& mira = *ghost.girl;
  ASSERT_TRUE(driver.until([&] { return ghost.isGhostTrigger; }, 30)) << "the landing's volume meets the player";
  // On into the corridor before she acts: then she is due north.
  ASSERT_TRUE(driver.walkTo({1.5f, 6.5f, 1.5f}) && driver.walkTo({0, 6.5f, 5}));
  ASSERT_TRUE(driver.until([&] { return ghost.isRotation; }, 60 * 6));
  // Held and turned to her (slowly, the way the player came up facing away): by the end of
  // the hold she stands on the view's centre line at the corridor's far end.
  driver.frames(60 * 7 + 30);
  ASSERT_TRUE(mira.activeInHierarchy());
  Vector3 toMira = mira.placement().position() - object("Player/Main Camera").placement().position();
  toMira.y = 0;
  Vector3 view = object("Player/Main Camera").placement().forward();
  view.y = 0;
  EXPECT_LT(Vector3::angle(view, toMira), 4.0f);
  ASSERT_TRUE(driver.until([&] { return !mira.activeInHierarchy(); }, 60 * 9));
  EXPECT_FALSE(ghost.isRotation);
  EXPECT_TRUE(diagnostics().lines().empty());
}

}  // namespace
