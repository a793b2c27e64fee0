#include "tests/engine/ui/UiFixture.h"

using namespace hw;
using namespace hw::test;

using Events = std::vector<std::string>;

// Everything of one press goes to the widget where it began: the drag starts only past the
// threshold, drag moments carry the movement since the last one, and the pointer up (and
// the end of the drag) arrive even though the finger has left the widget.
TEST_F(UiTest, APressBelongsToTheWidgetWhereItBegan) {
  SceneObject& card = widget("Card", {500, 500}, {200, 200});
  PointerLog& log = card.addComponent<PointerLog>();
  SceneObject& other = widget("Other", {1500, 500}, {200, 200});
  PointerLog& otherLog = other.addComponent<PointerLog>();
  step();
  input.pressFinger(5, {500, 500});
  step();
  EXPECT_EQ(log.events, Events({"down"}));
  input.moveFinger(5, {506, 500});  // 6 px: still a press
  step();
  EXPECT_EQ(log.events, Events({"down"}));
  input.moveFinger(5, {512, 500});  // 12 px from the press: a drag, carrying all 12
  step();
  EXPECT_EQ(log.events, Events({"down", "begin", "drag 12,0"}));
  step();                            // no movement, no drag moment
  input.moveFinger(5, {1500, 480});  // over the other widget
  step();
  input.releaseFinger(5, {1500, 480});
  step();
  EXPECT_EQ(log.events, Events({"down", "begin", "drag 12,0", "drag 988,-20", "up", "end"}));
  EXPECT_TRUE(otherLog.events.empty());
}

TEST_F(UiTest, AChildImageRoutesToItsButtonAndTheMouseActsAsAFinger) {
  int clicks = 0;
  Button& b = button("Parent", {800, 400}, {300, 200});
  b.onClick.addListener([&] { ++clicks; });
  PointerLog& log = b.object().addComponent<PointerLog>();
  widget("Icon", {150, 100}, {50, 50}, &b.object());  // centred in the parent
  step();
  EXPECT_EQ(world.system<UiSystem>().widgetAt({800, 400}), world.find("Icon"));
  input.moveMouse({800, 400});
  input.mouseButton(0, true);
  step();
  input.mouseButton(0, false);
  step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log.events, Events({"down", "up"}));
}

// A click selects its button; pressing another button, or anything not selectable, deselects.
TEST_F(UiTest, PressingElsewhereDeselects) {
  PointerLog& a = button("A", {300, 300}).object().addComponent<PointerLog>();
  PointerLog& b = button("B", {900, 300}).object().addComponent<PointerLog>();
  widget("Backdrop", {1500, 800}, {400, 400});
  step();
  UiSystem& ui = world.system<UiSystem>();
  tapAt({300, 300});
  EXPECT_EQ(ui.selected(), world.find("A"));
  tapAt({900, 300});
  EXPECT_EQ(ui.selected(), world.find("B"));
  EXPECT_EQ(a.events, Events({"down", "up", "deselect"}));
  tapAt({900, 300});   // pressing the selected button again keeps it
  tapAt({1500, 800});  // an image with nothing selectable
  EXPECT_EQ(ui.selected(), nullptr);
  EXPECT_EQ(b.events, Events({"down", "up", "down", "up", "deselect"}));
  tapAt({50, 1000});  // empty screen: nothing left to deselect
  EXPECT_EQ(b.events.back(), "deselect");
  EXPECT_EQ(b.events.size(), 5u);
}

// The card of a clue board: while dragged its group passes touches, so the drop reaches the
// widget underneath, yet the drag stays with the card.
TEST_F(UiTest, AGroupThatPassesTouchesLetsTheTapThroughButKeepsItsDrag) {
  int below = 0;
  button("Below", {700, 700}, {300, 300}).onClick.addListener([&] { ++below; });
  SceneObject& card = widget("Card", {700, 700}, {100, 100});
  CanvasGroup& group = card.addComponent<CanvasGroup>();
  PointerLog& log = card.addComponent<PointerLog>();
  step();
  input.pressFinger(1, {700, 700});
  step();
  input.moveFinger(1, {720, 700});
  step();
  group.blocksRaycasts = false;
  input.moveFinger(1, {730, 700});
  step();
  input.releaseFinger(1, {730, 700});
  step();
  EXPECT_EQ(log.events, Events({"down", "begin", "drag 20,0", "drag 10,0", "up", "end"}));
  EXPECT_EQ(below, 0) << "the press began on the card";
  tapAt({700, 700});
  EXPECT_EQ(below, 1);
  EXPECT_EQ(log.events.size(), 6u);
}

TEST_F(UiTest, ScrollbarValueIsClampedAndFollowsTheDrag) {
  SceneObject& bar = widget("Bar", {960, 100}, {1000, 40});
  Scrollbar& s = bar.addComponent<Scrollbar>();
  SceneObject& handle = world.createObject("Handle");
  handle.placement().setParent(&bar.placement(), false);
  RectPlacement& hr = handle.addComponent<RectPlacement>();
  hr.sizeDelta = {0, 0};
  handle.addComponent<Image>();
  s.handleRect = Ref<RectPlacement>(&hr);
  s.size = 0.2f;
  for (auto [write, read] : std::vector<std::pair<float, float>>{{1.5f, 1}, {-3, 0}, {0.25f, 0.25f}, {NAN, 0}}) {
    s.value = write;
    EXPECT_FLOAT_EQ(s.value, read);
  }
  s.value = 0;
  step();
  // The handle takes the first fifth of the bar.
  EXPECT_FLOAT_EQ(hr.pixelRect().x, 460);
  EXPECT_FLOAT_EQ(hr.pixelRect().width, 200);
  input.pressFinger(1, {560, 100});
  step();
  input.moveFinger(1, {760, 100});  // 200 px of an 800 px track
  step();
  EXPECT_FLOAT_EQ(s.value, 0.25f);
  EXPECT_EQ(world.system<UiSystem>().selected(), &bar);
  input.moveFinger(1, {1900, 100});
  step();
  EXPECT_FLOAT_EQ(s.value, 1);
  input.releaseFinger(1, {1900, 100});
  step();
  EXPECT_FLOAT_EQ(hr.pixelRect().x, 1260);
}

// A press becomes a drag when the pointer is 10 px or more from where the press began,
// measured straight (not per axis) and from the press, not from the last frame.
TEST_F(UiTest, ADragBeginsAtExactlyTheThresholdFromThePress) {
  struct Case {
    std::vector<Vector2> moves;  // offsets from the press, one frame each
    Events events;
  };
  const Case cases[] = {
      {{{9, 0}}, {"down"}},
      {{{9.9f, 0}}, {"down"}},
      {{{10, 0}}, {"down", "begin", "drag 10,0"}},
      {{{-10, 0}}, {"down", "begin", "drag -10,0"}},
      {{{0, -10}}, {"down", "begin", "drag 0,-10"}},
      {{{6, 8}}, {"down", "begin", "drag 6,8"}},  // exactly 10 px on the slant
      {{{7, 7}}, {"down"}},                       // 9.9 px on the slant, 7 on each axis
      {{{9, 0}, {0, 0}, {9, 0}}, {"down"}},       // never 10 px from the press
      {{{5, 0}, {10, 0}}, {"down", "begin", "drag 10,0"}},
  };
  for (const Case& c : cases) {
    World w;
    InputSystem& in = w.system<InputSystem>();
    in.setScreenSize(1920, 1080);
    SceneObject& cv = w.createObject("Canvas");
    cv.addComponent<Canvas>();
    SceneObject& card = w.createObject("Card");
    card.placement().setParent(&cv.placement(), false);
    auto& r = card.addComponent<RectPlacement>();
    r.anchorMin = r.anchorMax = {0, 0};
    r.anchoredPosition = {500, 500};
    r.sizeDelta = {200, 200};
    card.addComponent<Image>();
    PointerLog& log = card.addComponent<PointerLog>();
    w.frame(1 / 60.f);
    const Vector2 press{500, 500};
    in.pressFinger(1, press);
    w.frame(1 / 60.f);
    std::string name;
    for (Vector2 m : c.moves) {
      in.moveFinger(1, press + m);
      w.frame(1 / 60.f);
      name += " (" + std::to_string(m.x) + ", " + std::to_string(m.y) + ")";
    }
    EXPECT_EQ(log.events, c.events) << name;
  }
}
