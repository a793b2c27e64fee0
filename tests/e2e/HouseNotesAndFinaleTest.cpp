// The Pellar House played headless through the real input path: Ilse's letter read on the
// hall console, filed and seen again in the notes panel, the probe and what lies on the
// furniture, and the attic's cloth figure ending the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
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

// The miniatures and the things left on the furniture rest on a solid top just beneath them
// (a body dropped there would not fall or be thrown out of a collider), and the line from the
// eyes of a player standing beside the piece to each of them is clear: no box round the whole
// piece hides what lies on its seat, hotplate, ledge or mattress.
TEST_F(HouseScene, WhatStandsOnTheFurnitureRestsOnItAndIsInSightOfAPlayerBesideIt) {
  struct Case {
    const char* name;
    Vector3 eye;  // 3.4 above a floor beside the piece
  };
  const Case cases[] = {
      {"ClockMiniature", {-5.5f, 3.4f, 5.8f}},     {"ArmchairMiniature", {-17.0f, 3.4f, 7.7f}},
      {"StoveMiniature", {7.5f, 3.4f, 32.8f}},     {"JamShelfMiniature", {21.7f, 3.4f, 27.0f}},
      {"DollsHead", {39.5f, -6.5f + 3.4f, 27.0f}}, {"Rattle", {9.0f, 6.5f + 3.4f, 31.5f}},
  };
  const LayerMask solid(~(LayerMask::of(8).value | LayerMask::of(10).value | LayerMask::of(12).value));
  const LayerMask probe(LayerMask::of(0).value | LayerMask::of(5).value | LayerMask::of(8).value |
                        LayerMask::of(17).value);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Some wait inactive for their beat.
    std::vector<Ref<MeshRenderer>> drawn;
    world.findAll(drawn, true);
    auto it = std::find_if(drawn.begin(), drawn.end(), [&](auto& r) { return r->object().name() == c.name; });
    ASSERT_NE(it, drawn.end());
    const Placement& p = (*it)->placement();
    const Vector3 centre = p.position(), half = p.lossyScale() * 0.5f;
    const Vector3 bottom = centre - Vector3(0, half.y, 0);
    auto below =
        Physics::raycast(world, bottom + Vector3(0, 0.02f, 0), Vector3(0, -1, 0), 1.0f, solid, QueryTriggers::Ignore);
    EXPECT_TRUE(below && std::fabs(below->point.y - bottom.y) < 0.03f)
        << (below ? "on " + below->object->name() : std::string("nothing under it"));
    const Vector3 to = centre - c.eye;
    const float reach = to.magnitude() - std::max({half.x, half.y, half.z}) - 0.05f;
    auto seen = Physics::raycast(world, c.eye, to.normalized(), reach, probe, QueryTriggers::Ignore);
    EXPECT_FALSE(seen) << "hidden by " << seen->object->name();
  }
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
  // The closing advert comes first; once it is closed, only the closing screen takes touches.
  ASSERT_TRUE(driver.tap("AdClose"));
  EXPECT_TRUE(driver.canTap("ThanksMenuButton"));
  for (const char* control : {"CrouchButton", "NotebookButton", "PauseButton"})
    EXPECT_FALSE(driver.canTap(control)) << control << " shows through the closing screen";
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
