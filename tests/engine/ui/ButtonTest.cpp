#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/FieldCodecs.h"
#include "tests/engine/ui/UiFixture.h"

namespace hw::test {

struct ClickCounter : Behaviour {
  int clicks = 0;
  bool pressed = false;
  std::vector<bool> seenInUpdate;
  void Count() { ++clicks; }
  void update() override {
    seenInUpdate.push_back(pressed);
    pressed = false;
  }
};

}  // namespace hw::test

namespace hw {
using test::ClickCounter;
HW_REGISTER(ClickCounter) { HW_OP(Count); }
}  // namespace hw

using namespace hw;
using namespace hw::test;

namespace {
std::string writeTemp(const std::string& name, const std::string& text) {
  auto dir = std::filesystem::temp_directory_path() / ("hushwood-ui-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / name).string();
  std::ofstream(path) << text;
  return path;
}
}  // namespace

// A scripted tap reaches the scene's click list and a listener added in code, once each,
// and the click lands before the every-frame moments of the same frame.
TEST_F(UiTest, ScriptedTapClicksOnceThroughTheSceneListAndListeners) {
  world.loadSceneNow(writeTemp("tap.json", R"({"name": "Tap", "objects": [
    {"name": "Counter", "components": [{"type": "ClickCounter"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Play", "components": [
        {"type": "RectPlacement", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-200, 150],
         "sizeDelta": [240, 100]},
        {"type": "Image", "color": [0.2, 0.2, 0.2, 1]},
        {"type": "Button", "onClick": [{"target": "Counter", "op": "Count"}]},
        {"type": "Text", "text": "Play"}]}]}]})"));
  ClickCounter& counter = *world.find("Counter")->getComponent<ClickCounter>();
  int listened = 0;
  world.find("Play")->getComponent<Button>()->onClick.addListener([&] {
    ++listened;
    counter.pressed = true;
  });
  input.playScript(InputScript::parse("2 tap Play\n", "tap.script"));
  step(2);
  ASSERT_EQ(input.touchCount(), 0);
  step();  // frame 2: the finger lands at the button's centre
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0).position, Vector2(1920 - 200, 150));
  EXPECT_EQ(counter.clicks, 0);
  step();  // frame 3: it lifts; the click runs in the interface step
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_EQ(listened, 1);
  EXPECT_TRUE(counter.seenInUpdate.back()) << "the click must precede this frame's every-frame moments";
  step(3);
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_EQ(listened, 1);
}

// Two buttons on the same spot; what the upper one's state lets through decides which clicks.
TEST_F(UiTest, WhatAButtonLetsThroughDecidesTheClick) {
  struct Case {
    const char* name;
    std::function<void(SceneObject& top, CanvasGroup& group)> change;
    int topClicks, bottomClicks;
  };
  std::vector<Case> cases = {
      {"shown", [](SceneObject&, CanvasGroup&) {}, 1, 0},
      {"image disabled", [](SceneObject& t, CanvasGroup&) { t.getComponent<Image>()->setEnabled(false); }, 0, 1},
      {"object hidden", [](SceneObject& t, CanvasGroup&) { t.setActive(false); }, 0, 1},
      {"not interactable", [](SceneObject& t, CanvasGroup&) { t.getComponent<Button>()->interactable = false; }, 0, 0},
      {"button disabled", [](SceneObject& t, CanvasGroup&) { t.getComponent<Button>()->setEnabled(false); }, 0, 0},
      {"group passes touches", [](SceneObject&, CanvasGroup& g) { g.blocksRaycasts = false; }, 0, 1},
      {"group not interactable", [](SceneObject&, CanvasGroup& g) { g.interactable = false; }, 0, 0},
  };
  for (const Case& c : cases) {
    World w;
    InputSystem& in = w.system<InputSystem>();
    in.setScreenSize(1920, 1080);
    SceneObject& cv = w.createObject("Canvas");
    cv.addComponent<Canvas>();
    auto make = [&](const char* name, Placement& parent) -> SceneObject& {
      SceneObject& o = w.createObject(name);
      o.placement().setParent(&parent, false);
      auto& r = o.addComponent<RectPlacement>();
      r.sizeDelta = {300, 120};
      o.addComponent<Image>();
      o.addComponent<Button>();
      return o;
    };
    SceneObject& bottom = make("Bottom", cv.placement());
    SceneObject& holder = w.createObject("Group");
    holder.placement().setParent(&cv.placement(), false);
    auto& fill = holder.addComponent<RectPlacement>();  // stretched over the whole screen
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};
    fill.sizeDelta = {0, 0};
    CanvasGroup& group = holder.addComponent<CanvasGroup>();
    SceneObject& top = make("Top", holder.placement());
    int topClicks = 0, bottomClicks = 0;
    top.getComponent<Button>()->onClick.addListener([&] { ++topClicks; });
    bottom.getComponent<Button>()->onClick.addListener([&] { ++bottomClicks; });
    c.change(top, group);
    w.frame(1 / 60.f);
    in.pressFinger(1, {960, 540});
    w.frame(1 / 60.f);
    EXPECT_EQ(in.touchCount(), 1) << c.name << ": widgets never take the touch itself";
    in.releaseFinger(1, {965, 540});
    w.frame(1 / 60.f);
    EXPECT_EQ(topClicks, c.topClicks) << c.name;
    EXPECT_EQ(bottomClicks, c.bottomClicks) << c.name;
  }
}

TEST_F(UiTest, ReleasingOffTheButtonIsNoClick) {
  int clicks = 0;
  button("Ok", {500, 500}).onClick.addListener([&] { ++clicks; });
  step();
  input.pressFinger(1, {500, 500});
  step();
  input.releaseFinger(1, {900, 900});
  step();
  EXPECT_EQ(clicks, 0);
  tapAt({520, 480});
  EXPECT_EQ(clicks, 1);
}

// The scripted tap of a hidden or unknown button is reported and leaves no touch behind.
TEST_F(UiTest, ScriptedTapOnAHiddenButtonIsReported) {
  button("Inspect", {400, 400});
  world.find("Inspect")->getComponent<Image>()->setEnabled(false);
  diagnostics().capture(true);
  diagnostics().clear();
  input.playScript(InputScript::parse("0 tap Inspect\n1 tap Nobody\n", "hidden.script"));
  for (int i = 0; i < 3; ++i) {
    step();
    EXPECT_EQ(input.touchCount(), 0);
  }
  auto lines = diagnostics().lines();
  diagnostics().capture(false);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("hidden.script:1: cannot tap \"Inspect\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("image is disabled"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("hidden.script:2: cannot tap \"Nobody\""), std::string::npos) << lines[1];
}

// A button whose centre is off the screen cannot be pressed by a finger, even when part of it
// shows; one whose centre lies on the screen's very edge still can.
TEST_F(UiTest, ScriptedTapOnAButtonCentredOffTheScreenIsReported) {
  int clicks = 0;
  const struct {
    Vector2 centre;
    bool tappable;
  } cases[] = {{{-20, 500}, false}, {{1940, 500}, false}, {{900, 1100}, false},
               {{900, -1}, false},  {{0, 500}, true},     {{1920, 1080}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.centre.x) + "," + std::to_string(c.centre.y));
    Button& b = button("Edge", c.centre);
    b.onClick.addListener([&] { ++clicks; });
    diagnostics().capture(true);
    diagnostics().clear();
    const int before = clicks;
    input.playScript(InputScript::parse(std::to_string(world.time().frameCount) + " tap Edge\n", "edge.script"));
    step(3);
    auto lines = diagnostics().lines();
    diagnostics().capture(false);
    diagnostics().clear();
    EXPECT_EQ(clicks - before, c.tappable ? 1 : 0);
    if (!c.tappable) {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find("outside the screen"), std::string::npos) << lines[0];
    }
    world.destroy(b.object());
    step();
  }
}

// A button shown during frame F's every-frame step takes taps from frame F+1 on.
TEST_F(UiTest, AButtonShownInAFrameReactsFromTheNext) {
  struct Shower : Behaviour {
    Ref<Image> image;
    void update() override {
      if (image) image->setEnabled(true);
    }
  };
  int clicks = 0;
  Button& b = button("Late", {300, 300});
  b.onClick.addListener([&] { ++clicks; });
  Ref<Image> image = b.object().getComponent<Image>();
  image->setEnabled(false);
  step();
  // The press lands in the frame whose every-frame step shows the button: not on it.
  input.pressFinger(1, {300, 300});
  world.createObject("Shower").addComponent<Shower>().image = image;
  step();
  input.releaseFinger(1, {300, 300});
  step();
  EXPECT_EQ(clicks, 0);
  tapAt({300, 300});
  EXPECT_EQ(clicks, 1);
}

// A click needs the press and the release on the same button: sliding from one button onto
// another clicks neither, and the pointer up goes only to the button that was pressed.
TEST_F(UiTest, PressingOneButtonAndReleasingOverAnotherClicksNeither) {
  struct Case {
    const char* name;
    Vector2 press, release;
    std::vector<std::string> leftEvents, rightEvents;
  };
  const Vector2 left{400, 500}, right{1000, 500}, empty{1500, 900};
  const Case cases[] = {
      {"left onto right", left, right, {"down", "begin", "drag 600,0", "up", "end"}, {}},
      {"right onto left", right, left, {}, {"down", "begin", "drag -600,0", "up", "end"}},
      {"empty screen onto left", empty, left, {}, {}},
  };
  for (const Case& c : cases) {
    World w;
    InputSystem& in = w.system<InputSystem>();
    in.setScreenSize(1920, 1080);
    SceneObject& cv = w.createObject("Canvas");
    cv.addComponent<Canvas>();
    auto make = [&](const char* name, Vector2 centre) -> SceneObject& {
      SceneObject& o = w.createObject(name);
      o.placement().setParent(&cv.placement(), false);
      auto& r = o.addComponent<RectPlacement>();
      r.anchorMin = r.anchorMax = {0, 0};
      r.anchoredPosition = centre;
      r.sizeDelta = {300, 200};
      o.addComponent<Image>();
      o.addComponent<Button>();
      o.addComponent<PointerLog>();
      return o;
    };
    SceneObject& l = make("Left", left);
    SceneObject& r = make("Right", right);
    int leftClicks = 0, rightClicks = 0;
    l.getComponent<Button>()->onClick.addListener([&] { ++leftClicks; });
    r.getComponent<Button>()->onClick.addListener([&] { ++rightClicks; });
    w.frame(1 / 60.f);
    in.pressFinger(1, c.press);
    w.frame(1 / 60.f);
    in.releaseFinger(1, c.release);
    w.frame(1 / 60.f);
    EXPECT_EQ(leftClicks, 0) << c.name;
    EXPECT_EQ(rightClicks, 0) << c.name;
    EXPECT_EQ(l.getComponent<PointerLog>()->events, c.leftEvents) << c.name;
    EXPECT_EQ(r.getComponent<PointerLog>()->events, c.rightEvents) << c.name;
    EXPECT_EQ(w.system<UiSystem>().selected(), nullptr) << c.name;
    // The same finger tapping the release point afterwards clicks as usual.
    in.pressFinger(1, c.release);
    w.frame(1 / 60.f);
    in.releaseFinger(1, c.release);
    w.frame(1 / 60.f);
    EXPECT_EQ(leftClicks + rightClicks, 1) << c.name;
  }
}
