// A small interface built in code: a 1920x1080 screen (canvas scale 1), widgets placed by
// their centre in pixels, and a behaviour that records the pointer moments it gets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectPlacement.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace hw::test {

struct PointerLog : Behaviour {
  std::vector<std::string> events;
  void onPointerDown(PointerEventData&) override { events.push_back("down"); }
  void onPointerUp(PointerEventData&) override { events.push_back("up"); }
  void onBeginDrag(PointerEventData&) override { events.push_back("begin"); }
  void onDrag(PointerEventData& e) override {
    events.push_back("drag " + std::to_string(static_cast<int>(e.delta.x)) + "," +
                     std::to_string(static_cast<int>(e.delta.y)));
  }
  void onEndDrag(PointerEventData&) override { events.push_back("end"); }
  void onDeselect() override { events.push_back("deselect"); }
};

// Records what the interface draws.
struct RecordingCanvas : Canvas2D {
  std::vector<std::string> calls;
  std::vector<Color> colors;
  std::vector<PixelRect> textRects;
  void rect(const PixelRect&, Color c) override {
    calls.push_back("rect");
    colors.push_back(c);
  }
  void image(const PixelRect&, const Sprite&, Color c) override {
    calls.push_back("image");
    colors.push_back(c);
  }
  void text(const PixelRect& r, std::string_view t, float, Color c, TextAlign, std::string_view) override {
    calls.push_back("text " + std::string(t));
    colors.push_back(c);
    textRects.push_back(r);
  }
  // Every character is half the size wide, so wrapping can be worked out by hand.
  float textWidth(std::string_view t, float size, std::string_view) override {
    return 0.5f * size * static_cast<float>(t.size());
  }
  void texture(const PixelRect&, const Sprite&, Material*) override {}
};
RecordingCanvas& recordingCanvas();

class UiTest : public ::testing::Test {
 protected:
  World world;
  InputSystem& input = world.system<InputSystem>();
  SceneObject* canvas = nullptr;

  void SetUp() override {
    input.setScreenSize(1920, 1080);
    canvas = &world.createObject("Canvas");
    canvas->addComponent<Canvas>();
    // The interface draws into a recorder instead of the renderer.
    world.system<UiSystem>().drawInto(&recordingCanvas());
    recordingCanvas().calls.clear();
    recordingCanvas().colors.clear();
    recordingCanvas().textRects.clear();
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.frame(1 / 60.f);
  }
  // A widget centred at `centre` (pixels) with an image.
  SceneObject& widget(const std::string& name, Vector2 centre, Vector2 size, SceneObject* parent = nullptr) {
    SceneObject& o = world.createObject(name);
    o.placement().setParent(&(parent ? parent : canvas)->placement(), false);
    auto& r = o.addComponent<RectPlacement>();
    r.anchorMin = r.anchorMax = {0, 0};
    r.anchoredPosition = centre;
    r.sizeDelta = size;  // anchored at the parent's bottom-left corner
    o.addComponent<Image>();
    return o;
  }
  Button& button(const std::string& name, Vector2 centre, Vector2 size = {200, 100}, SceneObject* parent = nullptr) {
    return widget(name, centre, size, parent).addComponent<Button>();
  }
  // Press, then release a frame later, at one point.
  void tapAt(Vector2 p, int64_t finger = 1) {
    input.pressFinger(finger, p);
    step();
    input.releaseFinger(finger, p);
    step();
  }
};

}  // namespace hw::test
