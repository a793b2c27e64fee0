// A bar with a handle; value 0..1 (writes are clamped) moves the handle, and dragging on the
// bar moves the value.
#pragma once

#include "engine/ui/RectPlacement.h"
#include "engine/ui/UnitInterval.h"
#include "core/Component.h"
#include "core/Ref.h"

namespace hw {

enum class ScrollDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Component {
 public:
  UnitInterval value;
  UnitInterval size{0.2f};  // the handle's share of the bar
  ScrollDirection direction = ScrollDirection::LeftToRight;
  Ref<RectPlacement> handleRect;  // a child; its anchors follow value and size
  bool interactable = true;

  bool horizontal() const {
    return direction == ScrollDirection::LeftToRight || direction == ScrollDirection::RightToLeft;
  }
  bool reversed() const {
    return direction == ScrollDirection::RightToLeft || direction == ScrollDirection::TopToBottom;
  }
};

}  // namespace hw
