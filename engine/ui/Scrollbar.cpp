#include "engine/ui/Scrollbar.h"

#include "core/FieldCodecs.h"

namespace hw {

// Scene values outside 0..1 are clamped like any other write.
template <>
struct FieldCodec<UnitInterval> {
  static void read(UnitInterval& out, const nlohmann::json& j, FieldReader& r) {
    float v = 0;
    FieldCodec<float>::read(v, j, r);
    out = v;
  }
};

HW_ENUM(ScrollDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")

HW_REGISTER(Scrollbar) {
  t.field("value", &Scrollbar::value);
  t.field("size", &Scrollbar::size);
  t.field("direction", &Scrollbar::direction);
  t.field("handleRect", &Scrollbar::handleRect);
  t.field("interactable", &Scrollbar::interactable);
}

}  // namespace hw
