#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "core/FieldCodecs.h"
#include "engine/ui/PointerEventData.h"

namespace hw {

HW_REGISTER(ScrollRect) {
  HW_FIELD(content);
  HW_FIELD(horizontal);
  HW_FIELD(vertical);
  HW_FIELD(horizontalScrollbar);
  HW_FIELD(verticalScrollbar);
  HW_FIELD(horizontalNormalizedPosition);
  HW_FIELD(verticalNormalizedPosition);
  HW_FIELD(inertia);
  HW_FIELD(decelerationRate);
}

namespace {
float extent(const PixelRect& r, int axis) { return axis == 0 ? r.width : r.height; }
}  // namespace

float ScrollRect::range(int axis) const {
  Ref<RectPlacement> viewport = object().getComponent<RectPlacement>();
  if (!viewport) return 0;
  const float view = extent(viewport->pixelRect(), axis);
  if (content) return std::max(0.0f, extent(content->pixelRect(), axis) - view);
  // No content: the bar's size is the share that shows.
  Scrollbar* b = bar(axis);
  if (!b || b->size >= 1 || b->size <= 0) return 0;
  return view * (1 / b->size - 1);
}

float ScrollRect::position(int axis) const {
  if (Scrollbar* b = bar(axis)) return b->value;
  return mathf::clamp01(axis == 0 ? horizontalNormalizedPosition : verticalNormalizedPosition);
}

void ScrollRect::setPosition(int axis, float value) {
  const float v = std::isnan(value) ? 0.0f : mathf::clamp01(value);
  if (Scrollbar* b = bar(axis)) b->value = v;
  (axis == 0 ? horizontalNormalizedPosition : verticalNormalizedPosition) = v;
}

void ScrollRect::onBeginDrag(PointerEventData&) {
  dragging_ = true;
  velocity_[0] = velocity_[1] = 0;
}

void ScrollRect::onDrag(PointerEventData& e) {
  if (!dragging_) return;
  const float dt = world().time().deltaTime;
  for (int axis = 0; axis < 2; ++axis) {
    const float r = range(axis);
    if (!moves(axis) || r <= 0) continue;
    // The content follows the finger: left (or up) shows more of its far end.
    const float along = axis == 0 ? -e.delta.x : e.delta.y;
    const float before = position(axis);
    setPosition(axis, before + along / r);
    velocity_[axis] = dt > 0 ? (position(axis) - before) / dt : 0;
  }
  lastDragFrame_ = world().time().frameCount;
}

void ScrollRect::onEndDrag(PointerEventData&) {
  dragging_ = false;
  // A finger that stood still before lifting throws nothing (it lifts a frame after its last move).
  if (world().time().frameCount > lastDragFrame_ + 1) velocity_[0] = velocity_[1] = 0;
  if (!inertia) velocity_[0] = velocity_[1] = 0;
}

void ScrollRect::update() {
  const float dt = world().time().deltaTime;
  for (int axis = 0; axis < 2; ++axis) {
    float& v = velocity_[axis];
    if (dragging_ || v == 0) continue;
    const float before = position(axis);
    setPosition(axis, before + v * dt);
    v *= std::pow(decelerationRate, dt);
    // Stopped by an end, or too slow to see.
    if (position(axis) == before || std::abs(v) < 1e-3f) v = 0;
  }
  placeContent();
}

void ScrollRect::placeContent() {
  Ref<RectPlacement> viewport = object().getComponent<RectPlacement>();
  if (!content || !viewport) return;
  const PixelRect& view = viewport->pixelRect();
  const PixelRect& c = content->pixelRect();
  Vector3 at = content->placement().position();
  const Vector3 was = at;
  for (int axis = 0; axis < 2; ++axis) {
    if (!moves(axis)) continue;
    const float r = range(axis);
    if (Scrollbar* b = bar(axis); b && extent(c, axis) > 0)
      b->size = std::min(1.0f, extent(view, axis) / extent(c, axis));
    if (r <= 0) continue;
    // Pixels, origin bottom-left: 0 puts the left (top) edges together, 1 the right (bottom).
    if (axis == 0)
      at.x += (view.x - position(0) * r) - c.x;
    else
      at.y += (view.y + view.height + position(1) * r) - (c.y + c.height);
  }
  // The next layout takes the new pixel position into the content's anchored position.
  if (at != was) content->placement().setPosition(at);
}

}  // namespace hw
