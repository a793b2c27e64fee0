#include <functional>

#include "engine/input/Screen.h"
#include "tests/engine/ui/UiFixture.h"

using namespace hw;
using namespace hw::test;

// A corner-anchored button keeps its corner and its size in canvas units across screens.
TEST_F(UiTest, RectanglesFollowAnchorsAndTheCanvasScale) {
  SceneObject& o = world.createObject("Corner");
  o.placement().setParent(&canvas->placement(), false);
  RectPlacement& r = o.addComponent<RectPlacement>();
  r.anchorMin = r.anchorMax = {1, 0};
  r.pivot = {1, 0};
  r.anchoredPosition = {-40, 40};
  r.sizeDelta = {200, 100};
  struct Case {
    int w, h;
    float scale;
    PixelRect rect;
  };
  Case cases[] = {
      {1920, 1080, 1, {1920 - 240, 40, 200, 100}},
      {2400, 1080, 1, {2400 - 240, 40, 200, 100}},  // 20:9: same height, same size
      {1280, 720, 2.f / 3, {1280 - 160, 80.f / 3, 400.f / 3, 200.f / 3}},
  };
  for (const Case& c : cases) {
    input.setScreenSize(c.w, c.h);
    step();
    EXPECT_FLOAT_EQ(canvas->getComponent<Canvas>()->scaleFactor(), c.scale) << c.w;
    EXPECT_NEAR(r.pixelRect().x, c.rect.x, 1e-3) << c.w;
    EXPECT_NEAR(r.pixelRect().y, c.rect.y, 1e-3) << c.w;
    EXPECT_NEAR(r.pixelRect().width, c.rect.width, 1e-3) << c.w;
    // The object's world position is its pivot in screen pixels.
    EXPECT_NEAR(o.placement().position().x, c.rect.x + c.rect.width, 1e-3) << c.w;
    EXPECT_NEAR(o.placement().position().y, c.rect.y, 1e-3) << c.w;
  }
}

// A widget placed at a world-to-screen point through its placement keeps that point, and
// its anchored position tells the same story; writing anchoredPosition moves it back.
TEST_F(UiTest, PlacementWritesAndAnchoredPositionStayInStep) {
  input.setScreenSize(1280, 720);  // canvas scale 2/3
  SceneObject& marker = widget("Marker", {100, 100}, {30, 30});
  RectPlacement& r = *marker.getComponent<RectPlacement>();
  step();
  marker.placement().setPosition({640, 360, 0});
  step();
  EXPECT_NEAR(r.anchoredPosition.x, 960, 1e-3);
  EXPECT_NEAR(r.anchoredPosition.y, 540, 1e-3);
  EXPECT_NEAR(marker.placement().position().x, 640, 1e-3);
  EXPECT_NEAR(r.localPosition().x, 0, 1e-3) << "local positions are canvas units from the canvas centre";
  r.anchoredPosition = r.anchoredPosition + Vector2(30, 0);  // a drag of 20 px / scale
  step();
  EXPECT_NEAR(marker.placement().position().x, 660, 1e-3);
}

// Drawing follows the hierarchy (later siblings over earlier ones, children over their
// parent), skips disabled images and texts, and clamps colours only when drawing.
TEST_F(UiTest, DrawsInHierarchyOrderWithColoursClamped) {
  SceneObject& panel = widget("Panel", {500, 500}, {400, 400});
  Text& label = world.createObject("Label").addComponent<Text>();
  label.object().placement().setParent(&panel.placement(), false);
  label.object().addComponent<RectPlacement>();
  label.text = "Locked";
  label.color = {2, 0.5f, -1, 100};
  widget("Hidden", {10, 10}, {5, 5}).getComponent<Image>()->setEnabled(false);
  widget("Top", {500, 500}, {10, 10});
  step();
  RecordingCanvas& rc = recordingCanvas();
  EXPECT_EQ(rc.calls, std::vector<std::string>({"rect", "text Locked", "rect"}));
  ASSERT_EQ(rc.colors.size(), 3u);
  EXPECT_EQ(rc.colors[1], Color(1, 0.5f, 0, 1));
  EXPECT_EQ(label.color.a, 100) << "stored as given";
}

// Canvas groups fade everything under them, and a button that cannot be used shows dimmed
// (its label does not).
TEST_F(UiTest, GroupsFadeWhatTheyHoldAndAnUnusableButtonShowsDimmed) {
  SceneObject& holder = widget("Group", {960, 540}, {600, 400});
  holder.getComponent<Image>()->color = {0, 0, 1, 1};
  CanvasGroup& group = holder.addComponent<CanvasGroup>();
  Button& b = button("Use", {300, 200}, {200, 100}, &holder);
  Text& label = world.createObject("Label").addComponent<Text>();
  label.object().placement().setParent(&b.object().placement(), false);
  label.object().addComponent<RectPlacement>();
  label.text = "Use";
  label.color = Color::white();
  const Color dimmed(0.78f, 0.78f, 0.78f, 0.5f);
  struct Case {
    const char* name;
    std::function<void()> change;
    std::vector<Color> colors;  // group image, button image, label
  };
  std::vector<Case> cases = {
      {"plain", [] {}, {{0, 0, 1, 1}, Color::white(), Color::white()}},
      {"group half faded", [&] { group.alpha = 0.5f; }, {{0, 0, 1, 0.5f}, {1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}}},
      {"group faded out", [&] { group.alpha = 0; }, {}},
      {"button not interactable", [&] { b.interactable = false; }, {{0, 0, 1, 1}, dimmed, Color::white()}},
      {"group not interactable", [&] { group.interactable = false; }, {{0, 0, 1, 1}, dimmed, Color::white()}},
      {"both",
       [&] {
         group.alpha = 0.5f;
         group.interactable = false;
       },
       {{0, 0, 1, 0.5f}, {0.78f, 0.78f, 0.78f, 0.25f}, {1, 1, 1, 0.5f}}},
  };
  for (const Case& c : cases) {
    group.alpha = 1;
    group.interactable = true;
    b.interactable = true;
    c.change();
    recordingCanvas().calls.clear();
    recordingCanvas().colors.clear();
    step();
    EXPECT_EQ(recordingCanvas().colors, c.colors) << c.name;
  }
}

// The sample interface loads and works: its button takes a scripted tap, its joystick a drag.
TEST_F(UiTest, SampleSceneLoadsAndResponds) {
  world.loadSceneNow(std::string(HW_SOURCE_DIR) + "/content/scenes/samples/ui_sample.json");
  int clicks = 0;
  world.find("SampleButton")->getComponent<Button>()->onClick.addListener([&] { ++clicks; });
  Ref<Joystick> stick = world.findFirst<Joystick>();
  ASSERT_TRUE(stick);
  EXPECT_EQ(&stick->object(), world.findWithTag("Joystick"));
  input.playScript(InputScript::parse("1 tap SampleButton\n3 drag 1 260 260 360 260 2\n", "sample.script"));
  step(6);  // frames 0..5: the drag's last move lands in frame 5
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(stick->horizontal(), 100.f / 150, 1e-5);
  step();
  EXPECT_EQ(stick->direction(), Vector2(0, 0));
}

// A button hidden by disabling its image takes its label with it, and the label cannot be
// tapped either.
TEST_F(UiTest, AHiddenButtonHidesItsLabel) {
  Button& b = button("Inspect", {500, 500});
  Text& label = world.createObject("Label").addComponent<Text>();
  label.object().placement().setParent(&b.object().placement(), false);
  label.object().addComponent<RectPlacement>();
  label.text = "Inspect";
  label.raycastTarget = true;
  b.object().getComponent<Image>()->setEnabled(false);
  int clicks = 0;
  b.onClick.addListener([&] { ++clicks; });
  step();
  EXPECT_EQ(recordingCanvas().calls, std::vector<std::string>{});
  input.tap(Vector2(500, 500));
  step();
  step();
  EXPECT_EQ(clicks, 0);
}

// The interface draws after the end-of-frame destruction: what is destroyed during a frame's
// every-frame step is not drawn in that frame, nor is anything under it.
TEST_F(UiTest, WhatIsDestroyedInAFrameIsNotDrawnInIt) {
  struct Case {
    const char* name;
    const char* path;  // what goes, under the canvas
    bool imageOnly;
    std::vector<std::string> drawn;
  };
  const Case cases[] = {
      {"the widget", "Holder/Doomed", false, {"rect"}},
      {"its image", "Holder/Doomed", true, {"text Bye", "rect"}},
      {"its label", "Holder/Doomed/Label", false, {"rect", "rect"}},
      {"its parent", "Holder", false, {"rect"}},
  };
  struct Destroyer : Behaviour {
    SceneObject* target = nullptr;
    bool imageOnly = false;
    void update() override {
      if (world().time().frameCount != 1) return;
      if (imageOnly)
        world().destroy(*target->getComponent<Image>());
      else
        world().destroy(*target);
    }
  };
  for (const Case& c : cases) {
    World w;
    w.system<InputSystem>().setScreenSize(1920, 1080);
    SceneObject& cv = w.createObject("Canvas");
    cv.addComponent<Canvas>();
    SceneObject& holder = w.createObject("Holder");
    holder.placement().setParent(&cv.placement(), false);
    holder.addComponent<RectPlacement>();
    SceneObject& doomed = w.createObject("Doomed");
    doomed.placement().setParent(&holder.placement(), false);
    doomed.addComponent<RectPlacement>().sizeDelta = {100, 100};
    doomed.addComponent<Image>();
    SceneObject& label = w.createObject("Label");
    label.placement().setParent(&doomed.placement(), false);
    label.addComponent<RectPlacement>();
    label.addComponent<Text>().text = "Bye";
    SceneObject& stays = w.createObject("Stays");
    stays.placement().setParent(&cv.placement(), false);
    stays.addComponent<RectPlacement>().sizeDelta = {50, 50};
    stays.addComponent<Image>();
    Destroyer& d = w.createObject("Destroyer").addComponent<Destroyer>();
    d.target = &cv.placement().find(c.path)->object();
    d.imageOnly = c.imageOnly;
    RecordingCanvas& rc = recordingCanvas();
    w.system<UiSystem>().drawInto(&rc);
    rc.calls.clear();
    w.frame(1 / 60.f);
    EXPECT_EQ(rc.calls, std::vector<std::string>({"rect", "text Bye", "rect"})) << c.name;
    rc.calls.clear();
    w.frame(1 / 60.f);
    EXPECT_EQ(rc.calls, c.drawn) << c.name;
  }
}
