// A widget's rectangle relative to its parent's: anchors are fractions of the parent
// rectangle, the pivot a fraction of its own; anchoredPosition (the pivot's offset from the
// anchors' reference point) and sizeDelta (size beyond the anchored area) are canvas units.
//
// The interface step and the drawing step lay every canvas out: the object's placement is
// moved so its world position is the pivot in screen pixels. Writing the placement instead
// (a world-to-screen point) works too: the next layout adopts it into anchoredPosition.
#pragma once

#include "engine/render/Canvas2D.h"
#include "core/Component.h"
#include "core/Math.h"
#include "core/SceneObject.h"

namespace hw {

class RectPlacement : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  // As of the last layout (the interface step of this frame, or drawing).
  const PixelRect& pixelRect() const { return rect_; }
  Vector2 pivotInPixels() const { return {rect_.x + rect_.width * pivot.x, rect_.y + rect_.height * pivot.y}; }
  Vector2 centreInPixels() const { return {rect_.x + rect_.width / 2, rect_.y + rect_.height / 2}; }
  Vector3 localPosition() const { return placement().localPosition(); }
  void setLocalPosition(Vector3 p) { placement().setLocalPosition(p); }

 private:
  friend class UiSystem;
  PixelRect rect_;
  bool laidOut_ = false;
  Vector3 writtenLocal_;  // the local position the last layout wrote
  Vector2 writtenAnchored_;
};

}  // namespace hw
