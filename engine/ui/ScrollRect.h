// Slides a content rectangle inside this widget's rectangle (the viewport) by dragging it,
// clamped to the content's ends. The position along each axis is a value 0..1: 0 shows the
// content's left (or top) end, 1 its right (or bottom) end. A linked scrollbar holds that
// value, so the bar and the drag move each other and whatever drives the bar (a snapping
// strip) slides the content. Without a content, a drag moves the linked bar as if the content
// were the viewport divided by the bar's size: a wrapped text whose bar picks its lines
// scrolls under the finger. Inertia, when on, lets a released drag run on and slow down.
#pragma once

#include <cstdint>

#include "core/World.h"
#include "engine/ui/RectPlacement.h"
#include "engine/ui/Scrollbar.h"

namespace hw {

class ScrollRect : public Behaviour {
 public:
  Ref<RectPlacement> content;  // a child; absent: only the bars move
  bool horizontal = true;
  bool vertical = true;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  // 0..1; kept in the linked bar when there is one.
  float horizontalNormalizedPosition = 0;
  float verticalNormalizedPosition = 0;
  bool inertia = true;
  // The share of the speed left after one second of running on.
  float decelerationRate = 0.135f;

  // Pixels the content can slide along an axis (0 horizontal, 1 vertical); 0 when it fits.
  float range(int axis) const;
  float position(int axis) const;
  void setPosition(int axis, float value);
  bool dragging() const { return dragging_; }

  void update() override;
  void onBeginDrag(PointerEventData& e) override;
  void onDrag(PointerEventData& e) override;
  void onEndDrag(PointerEventData& e) override;

 private:
  bool moves(int axis) const { return axis == 0 ? horizontal : vertical; }
  Scrollbar* bar(int axis) const { return axis == 0 ? horizontalScrollbar.get() : verticalScrollbar.get(); }
  void placeContent();
  bool dragging_ = false;
  float velocity_[2] = {0, 0};  // values per second
  uint64_t lastDragFrame_ = 0;
};

}  // namespace hw
