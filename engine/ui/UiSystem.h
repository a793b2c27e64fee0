// The interface's engine part: lays the canvases out, routes pointers to widgets (clicks,
// pointer down/up, drags, selection) in the interface step, drives the joysticks, and draws
// every canvas in the overlay step.
//
// Routing rules:
// - A pointer hits the topmost touchable widget under it: an enabled image (or a text with
//   raycastTarget) on an active object, not under a canvas group that passes touches. Later
//   siblings lie on top of earlier ones, children on top of their parent, and canvases with
//   a higher sortingOrder on top of lower ones.
// - The widget that gets the events is the hit object or its nearest ancestor that has a
//   button, a scrollbar, a joystick or a behaviour; its behaviours get the moments.
// - A scrollbar with autoHide whose handle fills its track is neither drawn nor touchable,
//   nor is anything under it; a wrapped text sets its scrollbar's size as it lays out.
// - Hit-testing sees the widgets as the previous frame left them (it runs before the
//   every-frame moments), and widgets never take touches out of the input's touch list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/World.h"
#include "engine/input/InputScript.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/PointerEventData.h"

namespace hw {

class Canvas;
class Joystick;
class Button;
class Scrollbar;
class Text;
class RectPlacement;
class InputSystem;
struct Touch;

class UiSystem : public WorldSystem, public TapTargets {
 public:
  // A press becomes a drag once the pointer is this far (pixels) from where it began.
  static constexpr float kDragThreshold = 10;

  explicit UiSystem(World& world);
  void stage(FrameStage s) override;
  void sceneSwitched() override;

  // Lays every canvas out now and rebuilds the list of touchable widgets.
  void refresh();
  // After refresh(): the topmost touchable object under a pixel, and the object that would
  // receive a press there; null when nothing is hit.
  SceneObject* widgetAt(Vector2 pixel) const;
  SceneObject* handlerAt(Vector2 pixel) const;
  // The selected button or scrollbar, or null.
  SceneObject* selected() const { return selected_ ? selected_.get() : nullptr; }
  // Where the named button can be tapped (its rectangle's centre), or nothing with the reason.
  // Scripted taps by name come here through the input system.
  std::optional<Vector2> tapPoint(const std::string& buttonName, std::string& problem) override;
  // Draws into `canvas` instead of the renderer's (tests record what is drawn); null: the
  // renderer's again.
  void drawInto(Canvas2D* canvas) { canvasOverride_ = canvas; }

 private:
  friend class Canvas;
  friend class Joystick;

  struct Group {
    float alpha = 1;
    bool blocks = true;
    bool interactable = true;
  };
  struct Target {
    SceneObject* object;
    PixelRect rect;
    SceneObject* handler;
    bool interactable;  // no canvas group above says otherwise
  };
  struct Pointer {
    int64_t id;
    Ref<SceneObject> handler;
    Vector2 pressPosition;
    Vector2 lastDragPosition;
    bool interactable = false;  // the handler's canvas groups allowed interaction at the press
    bool dragging = false;
  };
  // Where a node's events go and whether its canvas groups let it react.
  struct Handler {
    SceneObject* object = nullptr;
    bool interactable = true;
  };

  void layoutCanvas(Canvas& canvas, Canvas2D* draw);
  void walk(SceneObject& o, const PixelRect& parentRect, float scale, Group g, Handler handler, Canvas2D* draw,
            bool root);
  void wrapText(Text& text, const PixelRect& rect, float scale);
  void drawWrapped(const Text& text, const PixelRect& rect, float scale, float alpha, Canvas2D& draw);
  static PixelRect layOut(SceneObject& o, RectPlacement* rp, const PixelRect& parentRect, float scale, bool root);
  void movePointer(Pointer& p, const Touch& t);
  PointerEventData eventData(const Pointer& p, const Touch& t, Vector2 delta) const;
  const Target* hit(Vector2 pixel) const;
  void sortCanvases();
  void updateJoysticks(InputSystem& input);
  void route(const Touch& t);
  void press(const Touch& t);
  void release(Pointer p, const Touch& t);
  void click(Button& b, SceneObject& handler);
  void changeSelection(SceneObject* next);
  void dragScrollbar(Scrollbar& s, Vector2 delta);
  template <class F>
  void deliver(SceneObject& o, Moment m, F&& f);

  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<Joystick>> joysticks_;
  std::vector<Target> targets_;  // in drawing order; the last hit is the topmost
  std::vector<Pointer> pointers_;
  std::vector<std::shared_ptr<Component>> deliverBuffer_;
  Ref<SceneObject> selected_;
  Canvas2D* canvasOverride_ = nullptr;
};

}  // namespace hw
