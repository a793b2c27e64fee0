// A bar with a handle; value 0..1 (writes are clamped) moves the handle, and dragging on the
// bar moves the value.
#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "engine/ui/RectPlacement.h"
#include "engine/ui/UnitInterval.h"

namespace hw {

enum class ScrollDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Component {
 public:
  UnitInterval value;
  UnitInterval size{0.2f};  // the handle's share of the bar
  ScrollDirection direction = ScrollDirection::LeftToRight;
  Ref<RectPlacement> handleRect;  // a child; its anchors follow value and size
  bool interactable = true;
  // While the handle fills the whole track there is nothing to scroll: the bar and what lies
  // under it are neither drawn nor touchable.
  bool autoHide = false;

  bool horizontal() const {
    return direction == ScrollDirection::LeftToRight || direction == ScrollDirection::RightToLeft;
  }
  bool reversed() const {
    return direction == ScrollDirection::RightToLeft || direction == ScrollDirection::TopToBottom;
  }
};

}  // namespace hw
