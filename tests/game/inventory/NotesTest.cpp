// Notes: read in the overlay through the inspect and close buttons, put back where they lay,
// filed into the notes panel, turned by the finger only while not yet found; the events of
// Mira's letter; the notes panel and its buttons; the album's page strip, turn-over toggle and
// reading panel.
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectPlacement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/interaction/InspectButton.h"
#include "game/interaction/ObjectTrigger.h"
#include "game/inventory/NoteInventory.h"
#include "game/inventory/Notes.h"
#include "game/inventory/NotesEvents.h"
#include "game/inventory/NotesSystem.h"
#include "game/inventory/ReadNotes.h"
#include "game/inventory/SwipeNotes.h"
#include "game/inventory/rotateNotes.h"
#include "game/player/FPSController.h"
#include "game/player/PlayerMovementScript.h"
#include "tests/support/GameTest.h"

namespace hw {
namespace {

// The player before a table with a note on it, away from the origin as in the house.
class Reading : public SceneTest {
 protected:
  static constexpr Vector3 kAt{2.4f, 0, 13.2f};
  // With kAt at (2.4, 0, 13.2) the note lies at (2.4, 2.03, 15.6). The table below it is 2 high
  // and centred at height 1, so its top is at 2 and the note rests just above it.
  const Vector3 kNoteAt = kAt + Vector3(0, 2.03f, 2.4f);

  // start() is not called here: each test first adds its own notes and sets their flags, then
  // starts the scene itself.
  void SetUp() override {
    SceneTest::SetUp();
    scene.floor();
    scene.player(kAt);
    scene.controls();
    scene.notesPanel();
    scene.box("Table", kAt + Vector3(0, 1, 2.6f), {3, 2, 2});
  }
  rotateNotes& note(const std::string& name = "Note") { return on<rotateNotes>(name); }
  bool buttonUsable(int k) { return on<Button>("NotesPanel/PanelUI/NoteButton" + std::to_string(k)).interactable; }
  float lookGain() { return first<FPSController>().cameraSensitivity; }
  bool walking() { return first<PlayerMovementScript>().enabled(); }
  // Shown means an alpha of exactly 1, so a panel that is still partly faded would count as
  // hidden.
  bool panelShown() { return on<CanvasGroup>("NotesPanel/PanelUI").alpha == 1; }
  bool overlayUp() { return object("NotesOverlay/Page").activeSelf(); }
  // Reads the note through the buttons, then puts it back.
  void read(const std::string& name = "Note") {
    inspect(name);
    // Further frames after the tap, so that the checks see the note once it has been brought up to
    // the reader.
    driver.frames(2);
  }
  // A failed ASSERT returns from this helper only; the calling test runs on, and its later checks
  // then fail as well.
  void putBack() { ASSERT_TRUE(driver.tap("CloseButton")); }
};

// Follows one note through its whole life: read at the anchor, put back on the table, its button
// made usable, and finally moved to the shelf once the panel's flag is set.
TEST_F(Reading, ANoteIsReadInTheOverlayAndPutBackWhereItLayAndFiled) {
  scene.note("Note", "note1", kNoteAt, 30, "To whoever has come home.");
  start();
  Placement& p = object("Note").placement();
  // Position and rotation are copied before the reading, while p is a reference that gives the
  // current values each time it is asked.
  const Vector3 position = p.position();
  const Quaternion rotation = p.rotation();
  // The house's panel starts with isAnBtnPsd set; held off here to see the note put back.
  on<NoteInventory>("NotesPanel").isAnBtnPsd = false;

  read();
  EXPECT_TRUE(note().isInspecting);
  EXPECT_TRUE(overlayUp());
  EXPECT_EQ(on<Text>("NotesOverlay/Page/Text").text, "To whoever has come home.");
  EXPECT_TRUE(Vector3::approximatelyEqual(p.position(), object("NoteAnchor").placement().position()));
  // The angle between the note's forward axis and the direction from the note to the camera; up to
  // half a degree still counts as facing.
  EXPECT_NEAR(Vector3::angle(p.forward(), camera().position() - p.position()), 0, 0.5f) << "faces the reader";
  EXPECT_EQ(lookGain(), 0);
  EXPECT_FALSE(walking());
  EXPECT_FALSE(object("HUD/Joystick").activeSelf());
  EXPECT_FALSE(object("HUD/InventoryButton").activeSelf());
  EXPECT_TRUE(imageShown("CloseButton"));
  EXPECT_FALSE(imageShown("CollectButton")) << "notes are never collected into the bag";
  EXPECT_EQ(sounds("paper_pickup").size(), 1u);

  putBack();
  EXPECT_FALSE(note().isInspecting);
  EXPECT_TRUE(note().isNoteFound);
  // The position must come back exactly. The rotation is compared by angle instead, because
  // turning a quaternion and turning it back can leave rounding errors.
  EXPECT_EQ(p.position(), position);
  EXPECT_NEAR(Quaternion::angle(p.rotation(), rotation), 0, 1e-2f) << "put back undoes the found turn";
  EXPECT_EQ(lookGain(), 10);
  EXPECT_TRUE(walking());
  EXPECT_TRUE(object("HUD/Joystick").activeSelf());
  EXPECT_FALSE(first<InspectButton>().isCloseButtonPressed);
  EXPECT_EQ(sounds("paper_discard").size(), 1u);
  // The overlay is checked one frame after the close tap, not in the tap itself.
  driver.frames(1);
  EXPECT_FALSE(overlayUp());
  EXPECT_TRUE(buttonUsable(1));
  EXPECT_EQ(on<NotesSystem>("NotesPanel/PanelUI/NoteButton1").gameObjClue, &object("Note"));

  // Then it files itself away: the found notes glide to their resting places.
  on<NoteInventory>("NotesPanel").isAnBtnPsd = true;
  // Sixty frames, about a second, for the glide to come within a millimetre of the rest that bears
  // the note's number.
  driver.frames(60);
  EXPECT_LT((p.position() - object("NotesShelf/Rest 1").placement().position()).magnitude(), 1e-3f);
}

TEST_F(Reading, ClosingMakesOnlyTheNotesOwnButtonUsable) {
  // The index is the number of the button that belongs to the note's kind: the drawing has button
  // 0, the numbered notes have the button of their own number.
  const struct {
    const char* which;
    int index;
  } cases[] = {{"Drawing", 0}, {"note3", 3}, {"note6", 6}};
  // &c - cases is the position in the table, 0 to 2, so the notes are set out at x offsets of -2,
  // 0 and 2 and do not overlap.
  for (auto& c : cases)
    scene.note(c.which, c.which, kNoteAt + Vector3(2.0f * static_cast<float>(&c - cases) - 2, 0, 0));
  start();
  driver.frames(1);
  for (int k = 0; k < 7; ++k) EXPECT_FALSE(buttonUsable(k)) << "not yet found: " << k;
  // Grows by one in each round, because a button stays usable once its note has been found. After
  // the second round it holds 0 and 3, and the other five buttons must still be unusable.
  std::vector<int> usable;
  for (auto& c : cases) {
    SCOPED_TRACE(c.which);
    on<NoteInventory>("NotesPanel").isAnBtnPsd = false;  // the notes stay on the table
    read(c.which);
    putBack();
    usable.push_back(c.index);
    for (int k = 0; k < 7; ++k)
      EXPECT_EQ(buttonUsable(k), std::find(usable.begin(), usable.end(), k) != usable.end()) << k;
  }
}

TEST_F(Reading, TheFingerTurnsTheNoteOnlyWhileItIsNeitherFoundNorFixed) {
  // One note with neither flag and one with each flag alone, so each flag is shown to stop the
  // turning by itself.
  const struct {
    const char* name;
    bool found, notRotatable, turns;
  } cases[] = {{"Loose", false, false, true}, {"Found", true, false, false}, {"Fixed", false, true, false}};
  for (auto& c : cases) {
    auto parts = scene.note(c.name, "note2", kNoteAt + Vector3(2.0f * static_cast<float>(&c - cases) - 2, 0, 0));
    // Set before start(), so the found note counts as found from the first frame although nobody
    // has read it.
    parts.note.isNoteFound = c.found;
    parts.note.isNotRotatable = c.notRotatable;
  }
  start();
  on<NoteInventory>("NotesPanel").isAnBtnPsd = false;
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    read(c.name);
    Placement& p = object(c.name).placement();
    const Quaternion before = p.rotation();
    driver.drag({60, 0}, 3);
    // Compares two truth values, so one line covers both outcomes: the loose note must turn by
    // more than one degree, the other two by no more than that.
    EXPECT_EQ(Quaternion::angle(p.rotation(), before) > 1, c.turns);
    // Uses the rotation saved before the drag, since the loose note has been turned away from the
    // reader by now.
    EXPECT_NEAR(Vector3::angle(before * Vector3::forward(), camera().position() - p.position()), 0, 0.5f)
        << "faced the reader all the same";
    putBack();
  }
}

TEST_F(Reading, ReadingTwiceFilesTheNoteOnceAndOpeningTwicePlaysOnePick) {
  scene.note("Note", "note1", kNoteAt);
  start();
  on<NoteInventory>("NotesPanel").isAnBtnPsd = false;
  read();
  // Calls Inspect directly instead of tapping, so the note is asked to open while it is already
  // open; the pickup sound must not play a second time.
  note().Inspect();  // again, without closing
  EXPECT_EQ(sounds("paper_pickup").size(), 1u);
  putBack();
  read();
  putBack();
  // Three openings were asked for but only two count: the first reading and the one after the note
  // was put back.
  EXPECT_EQ(sounds("paper_pickup").size(), 2u);
  EXPECT_TRUE(buttonUsable(1));
  EXPECT_EQ(on<NotesSystem>("NotesPanel/PanelUI/NoteButton1").gameObjClue, &object("Note"));
  EXPECT_FALSE(note().isInspecting);
}

// Checks that the first reading moves the ball to its start in the hall, pushes it and switches
// the laugh volume on, and that a second reading does not move the ball back.
TEST_F(Reading, MirasLetterPushesTheBallOnceAndArmsTheLaughter) {
  auto letter = scene.note("Note3", "note3", kNoteAt);
  SceneObject& ball = scene.object("Ball", kAt + Vector3(-6, 0.5f, -3));
  ball.addComponent<SphereCollider>().radius = 0.3f;
  ball.addComponent<RigidBody>().mass = 0.5f;
  scene.object("BallStart", kAt + Vector3(-8, 0.5f, 0));
  SceneObject& laugh = scene.object("LaughVolume", kAt + Vector3(4, 1.9f, 0));
  NotesEvents& events = letter.object.addComponent<NotesEvents>();
  scene.configure(events, R"({"rotateNotes": "Note3", "simpleBall": "Ball", "ballPosinHall": "BallStart",
                              "ballspeed": 150, "babyLaughCollider": "LaughVolume"})");
  start();
  // The test never switches the volume off itself, so it is starting the scene with the letter's
  // events that leaves it inactive.
  EXPECT_FALSE(laugh.activeSelf()) << "off from the start";
  on<NoteInventory>("NotesPanel").isAnBtnPsd = false;
  driver.frames(10);
  // Uses inspect instead of read, which would run two more frames before the first check.
  inspect("Note3");
  // The frame after the tap: set in the hall and pushed along +x.
  EXPECT_EQ(events.ballspeed, 0);
  EXPECT_TRUE(laugh.activeSelf());
  driver.frames(2);
  // The velocity is read two frames later, when the physics has had time to act on the push.
  EXPECT_GT(ball.getComponent<RigidBody>()->velocity().x, 1);
  putBack();
  driver.frames(30);
  const Vector3 rolled = ball.placement().position();
  // BallStart is at x = 2.4 - 8 = -5.6, so the ball has to be beyond -5.1 after half a second.
  EXPECT_GT(rolled.x, kAt.x - 8 + 0.5f);
  read("Note3");
  // Only a lower bound, because the ball may still be rolling forward. Had it been set back to
  // -5.6, it would fall short by about half a unit, far more than the 0.01 allowed.
  EXPECT_GT(ball.placement().position().x, rolled.x - 0.01f) << "not set back at a second reading";
  EXPECT_TRUE(laugh.activeSelf());
  putBack();
  driver.frames(1);
  EXPECT_TRUE(laugh.activeSelf()) << "stays on";
}

// ---- the notes panel ----

TEST_F(Reading, ThePanelShowsTheChosenNoteAndClosingSendsTheFoundNotesToRest) {
  scene.note("Note1", "note1", kNoteAt, 0, "Ilse's letter.");
  scene.note("Note2", "note2", kNoteAt + Vector3(1.2f, 0, 0), 0, "Aurel's note.");
  start();
  NoteInventory& panel = on<NoteInventory>("NotesPanel");
  // Cleared so that the notes stay on the table while they are read one after the other; a set
  // flag would send the found ones to the shelf.
  panel.isAnBtnPsd = false;
  // Reading and closing is what marks a note as found and makes its button usable, so both must go
  // through it before the panel is opened.
  for (const char* n : {"Note1", "Note2"}) {
    read(n);
    putBack();
  }
  ASSERT_TRUE(driver.tap("NotebookButton"));
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(lookGain(), 0);
  EXPECT_FALSE(walking());
  ASSERT_TRUE(driver.tap("NoteButton1"));
  // The expected text is 19 characters long, so taking up to 20 matches only if nothing follows
  // it. It is the panel's own text for note 1, not the "Ilse's letter." that the overlay shows.
  EXPECT_EQ(on<Text>("NotesPanel/PanelUI/Page/Text").text.substr(0, 20), "The text of note 1.");
  driver.frames(60);
  const Vector3 show = object("NotesShelf/Show").placement().position();
  EXPECT_LT((object("Note1").placement().position() - show).magnitude(), 1e-2f);
  const Vector3 rest2 = object("NotesShelf/Rest 2").placement().position();
  EXPECT_LT((object("Note2").placement().position() - rest2).magnitude(), 1e-2f) << "the others rest";
  // The other button: the roles swap.
  ASSERT_TRUE(driver.tap("NoteButton2"));
  driver.frames(60);
  EXPECT_LT((object("Note2").placement().position() - show).magnitude(), 1e-2f);
  EXPECT_LT((object("Note1").placement().position() - object("NotesShelf/Rest 1").placement().position()).magnitude(),
            1e-3f);
  // Counted before a repeated tap. If choosing a note bound the button again, the count would grow
  // and a later tap would run the handler more than once.
  const size_t listeners = on<Button>("NotesPanel/PanelUI/NoteButton2").onClick.size();
  ASSERT_TRUE(driver.tap("NoteButton2"));
  EXPECT_EQ(on<Button>("NotesPanel/PanelUI/NoteButton2").onClick.size(), listeners) << "bound once, at start";

  // Closing: the selection is lost (nothing would move) but the panel sets isAnBtnPsd.
  ASSERT_TRUE(driver.tap("CloseNotesPanel"));
  EXPECT_TRUE(panel.isAnBtnPsd);
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(lookGain(), 10);
  EXPECT_TRUE(walking());
  // Note 2 was the one on show, so it has to travel back to its own rest after the panel has
  // closed.
  driver.frames(60);
  EXPECT_LT((object("Note2").placement().position() - rest2).magnitude(), 1e-2f);
}

// The panel's camera covers the screen behind the interface; the backdrop leaves an opening
// for the note. Both scale with the screen's height, so the chosen note stays in the opening
// on every landscape screen.
TEST_F(Reading, ThePanelsCameraShowsTheChosenNoteInTheBackdropsOpening) {
  scene.note("Note1", "note1", kNoteAt, -80, "Ilse's letter.");
  start();
  read("Note1");
  putBack();
  SceneObject& view = object("NotesPanel/PanelCamera");
  EXPECT_FALSE(view.activeSelf());
  ASSERT_TRUE(driver.tap("NotebookButton"));
  ASSERT_TRUE(driver.tap("NoteButton1"));
  driver.frames(60);
  ASSERT_TRUE(view.activeInHierarchy());
  const Camera& cam = *view.getComponent<Camera>();
  EXPECT_FALSE(cam.showOutlines) << "the probe's highlight stays in the house";
  EXPECT_GT(cam.depth, Camera::main(world)->depth);
  Placement& sheet = object("Note1/Sheet").placement();
  // Width to height ratios of about 1.78, 2.22 and 1.33, from a very wide screen to a nearly
  // square one.
  for (ScreenSize screen : {ScreenSize{1280, 720}, ScreenSize{2400, 1080}, ScreenSize{1024, 768}}) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    world.screen() = screen;
    // A frame runs at the new size before anything is measured, so that the backdrop's rectangles
    // and the camera's projection belong to the same screen.
    driver.frames(1);
    auto edge = [&](const char* piece) {
      return on<RectPlacement>(std::string("NotesPanel/PanelUI/Backdrop/") + piece).pixelRect();
    };
    // The opening is what the four backdrop pieces leave free: from the right side of Left to the
    // left side of Right, and from the upper side of Below to the lower side of Above, with y
    // growing upwards.
    const float left = edge("Left").x + edge("Left").width, right = edge("Right").x;
    const float bottom = edge("Below").y + edge("Below").height, top = edge("Above").y;
    ASSERT_LT(left, right);
    ASSERT_LT(bottom, top);
    const PixelRect page = on<RectPlacement>("NotesPanel/PanelUI/Page").pixelRect();
    EXPECT_LE(page.x + page.width, left) << "the page stays clear of the opening";
    // The opening must lie wholly on one side of the screen's middle column. On the 1280 wide
    // screen that means it starts beyond 640 or ends before it.
    EXPECT_TRUE(left > screen.width / 2.0f || right < screen.width / 2.0f) << "clear of the crosshair";
    // The sheet's corners are at plus and minus 0.5 in its own space. A flat sheet in front of the
    // camera projects to a convex shape, so four corners inside the rectangular opening put the
    // whole sheet inside.
    for (float x : {-0.5f, 0.5f})
      for (float y : {-0.5f, 0.5f}) {
        const Vector3 p = cam.worldToScreenPoint(sheet.transformPoint({x, y, 0}));
        // A point behind the camera can still give plausible x and y values, so the depth is
        // checked as well.
        EXPECT_GT(p.z, cam.nearClipPlane);
        EXPECT_GT(p.x, left);
        EXPECT_LT(p.x, right);
        EXPECT_GT(p.y, bottom);
        EXPECT_LT(p.y, top);
      }
  }
  ASSERT_TRUE(driver.tap("CloseNotesPanel"));
  EXPECT_FALSE(view.activeSelf());
}

TEST_F(Reading, AButtonWhoseNoteIsNotFoundDoesNothing) {
  start();
  ASSERT_TRUE(driver.tap("NotebookButton"));
  const std::string before = on<Text>("NotesPanel/PanelUI/Page/Text").text;
  // The result of the tap is not asserted, since a button whose note is not found is not usable;
  // what matters is that the page's text stays as it was.
  driver.tap("NoteButton4");
  EXPECT_EQ(on<Text>("NotesPanel/PanelUI/Page/Text").text, before);
}

// ---- the album ----

class Album : public SceneTest {
 protected:
  // Builds the layout fields for one page, always 40 above the anchor. For example, pageRect(360,
  // 480, 600) gives an anchoredPosition of [360, 40] and a sizeDelta of [480, 600].
  static std::string pageRect(int x, int w, int h) {
    return "{\"anchoredPosition\": [" + std::to_string(x) + ", 40], \"sizeDelta\": [" + std::to_string(w) + ", " +
           std::to_string(h) + "]}";
  }
};

// Six pages: the spacing is 5 / 5 = 1, so a released bar snaps towards the nearest whole value.
TEST_F(Album, TheReleasedStripSnapsTowardsThePageNearestWhereItWasLetGo) {
  scene.floor();
  SceneObject& bar = scene.object("Bar");
  Scrollbar& scrollbar = bar.addComponent<Scrollbar>();
  SceneObject& strip = scene.object("Strip");
  for (int k = 0; k < 6; ++k) scene.object("Page " + std::to_string(k), {}, &strip);
  SwipeNotes& swipe = strip.addComponent<SwipeNotes>();
  scene.configure(swipe, R"({"scrollbar": "Bar"})");
  start();
  // Values on both sides of one half, where the nearest page changes from 0 to 1.
  const struct {
    float released;
    float towards;
    int enlarged;
  } cases[] = {{0.6f, 1, 1}, {0.4f, 0, 0}, {0.45f, 0, 0}, {0.55f, 1, 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.released);
    // The finger stays down while the bar is set by hand, because SwipeNotes takes over the bar's
    // value during a press and starts to snap after the release.
    input().pressFinger(1, {100, 100});
    driver.frames(1);
    scrollbar.value = c.released;
    driver.frames(1);
    EXPECT_FLOAT_EQ(swipe.scroll_pos, c.released);
    input().releaseFinger(1, {100, 100});
    driver.frames(2);
    // Read after the snapping has begun, so that exactly one step is measured. From 0.62 towards
    // 1, for example, a step adds 0.38 * 0.05 and gives 0.639.
    const float v = scrollbar.value;
    driver.frames(1);
    // 5% of the remaining way each frame.
    EXPECT_NEAR(scrollbar.value, v + (c.towards - v) * 0.05f, 1e-5f);
    // Each frame leaves 95% of the way, so after 120 frames about 0.2% remains; even from 0.45
    // away that is roughly 0.001, well within the tolerance.
    driver.frames(120);
    EXPECT_NEAR(scrollbar.value, c.towards, 0.01f);
    for (int k = 0; k < 6; ++k) {
      Vector3 s = strip.placement().child(k).localScale();
      EXPECT_NEAR(s.x, k == c.enlarged ? 1 : 0.8f, 0.01f) << k;
      EXPECT_EQ(s.z, 0) << k;
    }
  }
}

// The house's album: the page strip is the content of a view one pitch narrower, slid by the
// finger through the strip's bar, which SwipeNotes then snaps.
TEST_F(Album, TheFingerSlidesThePagesAndTheStripSnapsToTheNearest) {
  scene.floor();
  SceneObject& panel = scene.object("Album");
  // Expand scales by the smaller of the two ratios. On a 1920 by 1080 screen that is min(1920 /
  // 1440, 1080 / 1080) = 1, so layout units equal pixels in the numbers below.
  scene.configure(panel.addComponent<Canvas>(),
                  R"({"referenceResolution": [1440, 1080], "screenMatchMode": "Expand"})");
  SceneObject& bar = scene.object("Bar", {}, &panel);
  scene.configure(bar.addComponent<RectPlacement>(), R"({"anchoredPosition": [0, -330], "sizeDelta": [1000, 40]})");
  bar.addComponent<Image>();
  Scrollbar& scrollbar = bar.addComponent<Scrollbar>();
  SceneObject& pages = scene.object("Pages", {}, &panel);
  scene.configure(pages.addComponent<RectPlacement>(),
                  R"({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})");
  scene.configure(pages.addComponent<Image>(), R"({"color": [0, 0, 0, 0]})");
  // Without inertia the view adds no movement of its own after the finger lifts, so what follows
  // is the snapping alone.
  scene.configure(
      pages.addComponent<ScrollRect>(),
      R"({"content": "Album/Pages/Strip", "vertical": false, "horizontalScrollbar": "Album/Bar", "inertia": false})");
  SceneObject& strip = scene.object("Strip", {}, &pages);
  // Stretched over the view and 720 wider, with the pivot on the left edge, so the strip starts
  // flush left and its extra width hangs over on the right.
  scene.configure(strip.addComponent<RectPlacement>(),
                  R"({"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5], "sizeDelta": [720, 0]})");
  for (int k = 0; k < 6; ++k) {
    SceneObject& page = scene.object("Page " + std::to_string(k), {}, &strip);
    // Page centres are 720 apart, the distance the strip can slide, so bar values 0 and 1 centre
    // pages 0 and 1. The other four have no size; they only bring the count to six, which makes
    // the spacing 1.
    scene.configure(page.addComponent<RectPlacement>(), pageRect(-360 + 720 * k, k < 2 ? 480 : 0, k < 2 ? 600 : 0));
  }
  scene.configure(strip.addComponent<SwipeNotes>(), R"({"scrollbar": "Album/Bar"})");
  start();
  auto rectOf = [&](int k) { return strip.placement().child(k).object().getComponent<RectPlacement>()->pixelRect(); };
  // The screen is 1920 wide: the strip 2640, 720 to slide.
  const struct {
    float dx;
    float towards;
  } cases[] = {{-450, 1}, {250, 1}, {450, 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.dx);
    const float before = scrollbar.value;
    input().pressFinger(1, {1000, 540});
    driver.frames(1);
    // Fifteen equal moves, one in each frame, as a finger would slide; 450 pixels become steps of
    // 30.
    for (int k = 1; k <= 15; ++k) {
      input().moveFinger(1, {1000 + c.dx * k / 15, 540});
      driver.frames(1);
    }
    // Dragging to the left pulls later pages into view, so a negative dx raises the bar's value.
    EXPECT_NEAR(scrollbar.value, before - c.dx / 720, 1e-3f) << "the pages follow the finger";
    input().releaseFinger(1, {1000 + c.dx, 540});
    driver.frames(180);
    EXPECT_NEAR(scrollbar.value, c.towards, 0.01f);
    const int shown = static_cast<int>(c.towards);
    const PixelRect r = rectOf(shown);
    // The bar may be 0.01 off its target, which shifts the page by 7.2 pixels, hence the allowance
    // of 8.
    EXPECT_NEAR(r.x + r.width / 2, 960, 8) << "the page it snapped to is centred";
    EXPECT_NEAR(r.width, 480, 5) << "and full size";
    // Only pages 0 and 1 have a size, so 1 - shown is the other visible one; at a scale of 0.8 it
    // is 384 wide.
    EXPECT_NEAR(rectOf(1 - shown).width, 0.8f * 480, 5) << "the other stands back";
  }
}

TEST_F(Album, AStripOfOnePageOrNoneNeitherSnapsNorScales) {
  for (int pages : {0, 1}) {
    // Each count gets a world of its own, built and stepped here directly, so no objects named Bar
    // or Strip are left over from the round before.
    World w;
    test::SceneBuilder b(w);
    SceneObject& bar = b.object("Bar");
    Scrollbar& scrollbar = bar.addComponent<Scrollbar>();
    scrollbar.value = 0.3f;
    SceneObject& strip = b.object("Strip");
    for (int k = 0; k < pages; ++k) b.object("Page", {}, &strip);
    b.configure(strip.addComponent<SwipeNotes>(), R"({"scrollbar": "Bar"})");
    b.build();
    for (int f = 0; f < 30; ++f) w.frame(kFrame);
    EXPECT_FLOAT_EQ(scrollbar.value, 0.3f) << pages;
    // With no pages there is no child 0 to ask for.
    if (pages) {
      EXPECT_EQ(strip.placement().child(0).localScale(), Vector3(1, 1, 1));
    }
  }
}

TEST_F(Album, TurnOverShowsAndHidesTheBackWithItsText) {
  scene.floor();
  SceneObject& back = scene.object("Back");
  Image& image = back.addComponent<Image>();
  image.setEnabled(false);
  SceneObject& textObject = scene.object("BackText");
  Text& text = textObject.addComponent<Text>();
  text.setEnabled(false);
  SceneObject& shade = scene.object("Shade");
  shade.setActive(false);
  SceneObject& button = scene.object("TurnOver");
  ReadNotes& toggle = button.addComponent<ReadNotes>();
  scene.configure(toggle, R"({"noteImage": "Back", "text": "BackText", "notesGameObj": "Shade"})");
  // Left without any configuration, so none of its references is set.
  ReadNotes& empty = scene.object("Nothing").addComponent<ReadNotes>();
  start();
  // The third round shows that hiding leaves the toggle ready to show the back again.
  for (bool shown : {true, false, true}) {
    toggle.ReadNote();
    EXPECT_EQ(image.enabled(), shown);
    EXPECT_EQ(text.enabled(), shown);
    EXPECT_EQ(shade.activeSelf(), shown);
  }
  empty.ReadNote();  // with neither, nothing happens and nothing fails
}

TEST_F(Album, TheReadingPanelOpensOnlyWithSomethingInViewAndHoldsTheWalkOnly) {
  scene.floor();
  scene.player({0, 0, 0});
  scene.controls();
  scene.box("Album", {0, 2.6f, 2.5f}, {0.9f, 0.16f, 0.7f}, "Interactable");
  SceneObject& panel = scene.object("AlbumPanel");
  SceneObject& pages = scene.object("Panel", {}, &panel);
  pages.setActive(false);
  Notes& notes = panel.addComponent<Notes>();
  scene.configure(notes, R"({"notes": "AlbumPanel/Panel", "gameController": "Player"})");
  start();
  lookAt(Vector3(0, 8, 3));  // the ceiling: nothing to inspect
  notes.ReadNotes();
  EXPECT_FALSE(notes.isNotesActive);
  EXPECT_FALSE(pages.activeSelf());
  lookAt("Album");
  // Without the album in view, the next call would be refused just as it was at the ceiling, so
  // this has to hold before the opening is tested.
  ASSERT_TRUE(first<ObjectTrigger>().isTrigger);
  notes.ReadNotes();
  EXPECT_TRUE(notes.isNotesActive);
  EXPECT_TRUE(pages.activeSelf());
  EXPECT_FALSE(first<PlayerMovementScript>().enabled());
  // Unlike reading a note in the overlay, which sets the look gain to 0, the album stops only the
  // walking.
  EXPECT_EQ(first<FPSController>().cameraSensitivity, 10) << "the look is not held";
  notes.CloseNotes();
  EXPECT_FALSE(notes.isNotesActive);
  EXPECT_FALSE(pages.activeSelf());
  EXPECT_TRUE(first<PlayerMovementScript>().enabled());
}

}  // namespace
}  // namespace hw
